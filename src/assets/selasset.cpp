/*
 * Lets the user pick an asset from the prepared table TMPASST and writes its serial number into
 * the caller's string. ChoiceTable is the first base class, so the table is open before ListForm
 * is built on it and is closed only after ListForm has gone.
 */
#include "assets/selasset.h"

#include "common/globals.h"
#include "store/registry.h"

namespace assets {

ChoiceTable::ChoiceTable()
{
    // Exclusive access needs the table not to be open already, so any earlier opening is closed
    // first.
    store::tables().close("TMPASST");
    choices_ = &store::tables().open(m.TEMPDIR, "TMPASST", {}, store::Access::Exclusive);
    choices_->setOrder("TMPASST");
    choices_->top();
}

ChoiceTable::~ChoiceTable() { store::tables().close("TMPASST"); }

SELASSET::SELASSET(QString& SERIALNO, QWidget* parent)
    : ListForm("SELASSET", "Select Asset", "Select Asset", choices(),
               {{"SERIALNO", "Serial No.", 120},
                {"OWNER", "Owner", 80},
                {"LOCATION", "Location", 200},
                {"RTG", "Rtg", 40, false, {}, Qt::AlignCenter},
                {"RESERVED", "Reserved", 64, false, {}, Qt::AlignCenter}},
               parent),
      SERIALNO_(SERIALNO)
{
    addPicker({.select =
                   [this] {
                       // An empty list hands back a blank serial number, which the caller takes as none.
                       SERIALNO_ = table().eof() ? QString(15, u' ') : table().text("SERIALNO");
                       return true;
                   },
               .nothingChosen = [this] { SERIALNO_.clear(); }});
    // Starts the caller's string empty, so an old value cannot pass for a choice. The form holds a
    // reference to that string, which must outlive it.
    SERIALNO_.clear();
    redraw();
}

}  // namespace assets
