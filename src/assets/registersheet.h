#pragma once
// PRNASSETREGISTER: the register spreadsheet of the assets one owner holds today. Its rows come
// from registersheetrules.h.

#include "common/editform.h"

class QLineEdit;

namespace assets {

class PRNASSETREGISTER : public Form {
public:
    PRNASSETREGISTER(bool bySerial, QWidget* parent = nullptr);

    void build();

private:
    void chooseOwner();

    bool bySerial_;
    QLineEdit* owner_;
};

}  // namespace assets
