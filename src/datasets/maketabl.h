#pragma once
// MAKETABL: creates the data set in m.DATALOCATION, or packs and re-indexes the one there, on
// "Do It!" (see creation.h), showing each table's progress in its status box. Once the work has
// run the program ends; Quit closes the form having changed nothing.

#include "common/forms.h"

#include <QList>

class QLabel;

namespace datasets {

class MAKETABL : public Form {
public:
    explicit MAKETABL(QWidget* parent = nullptr);

private:
    void doIt();

    QLabel* message_;
    QList<StatusBox*> boxes_;  // the base tables' in creation order, then "Others"
};

}  // namespace datasets
