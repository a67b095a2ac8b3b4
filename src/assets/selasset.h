#pragma once
// SELASSET, the asset picker of the line forms: the caller fills the work table TMPASST (tag
// TMPASST on SERIALNO) with the assets that may be chosen, each with its owner, location and flags
// for today, and leaves it closed; the picker shows it in serial order and hands the chosen row's
// serial number back, blank-padded to 15, or "" when the user quits.
//
//     QString serial;
//     assets::SELASSET(serial, this).exec();
//     if (!nothingChosen(serial)) ...

#include "common/listform.h"

#include <QString>

namespace assets {

// Opens TMPASST exclusively from m.TEMPDIR for the picker and closes it again when the picker goes.
class ChoiceTable {
protected:
    ChoiceTable();
    ~ChoiceTable();
    store::Table& choices() const { return *choices_; }

private:
    store::Table* choices_;
};

class SELASSET : private ChoiceTable, public ListForm {
public:
    SELASSET(QString& SERIALNO, QWidget* parent = nullptr);

private:
    QString& SERIALNO_;
};

}  // namespace assets
