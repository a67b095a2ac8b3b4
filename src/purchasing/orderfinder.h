#pragma once
// FINDORDER, the register's finder (on the register's TVKORDR and its results TMPORDR), and
// SELORDER, the order picker of the copy form and the receipt header form.
//
//     const QString chosen = SELORDER::choose(orderBox->text(), supplier, this);  // "" when none

#include "common/documentfinder.h"
#include "common/listform.h"
#include "store/table.h"

#include <QString>

namespace purchasing {

class FINDORDER : public DocumentFinder {
public:
    explicit FINDORDER(QWidget* parent = nullptr);
};

class OwnOrderCursor {
protected:
    OwnOrderCursor();
    store::Table orders_;
};

// Takes m.ORDERNO (the caller's order box, or the nothing-chosen marker) and m.SUPPLIER (a
// supplier, or empty for every order); Select puts the chosen order into m.ORDERNO, Quit empties
// it. It reads through a cursor of its own, so the caller's TVKORDR stays where it was.
class SELORDER : private OwnOrderCursor, public ListForm {
public:
    explicit SELORDER(QWidget* parent = nullptr);

    // Opens the picker on the box's number and the supplier, and answers the chosen order's
    // number, "" after Quit; m.ORDERNO and m.SUPPLIER are as they were afterwards.
    static QString choose(const QString& orderNo, const QString& supplier, QWidget* parent);

    QPushButton* selectButton() const { return select_; }

private:
    bool selectable() const;

    QString supplier_;
    QPushButton* select_;
};

}  // namespace purchasing
