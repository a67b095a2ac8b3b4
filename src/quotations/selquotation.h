#pragma once
// SELQUOTATION, the quotation picker of the copy forms, and QUOTATIONJOBS, the jobs raised from
// one quotation (the work table TMPJOBS its caller has filled and closed).
//
//     SELQUOTATION picker(box->text().isEmpty() ? NothingChosenMarker : box->text(), this);
//     picker.exec();
//     if (!picker.chosen().isEmpty()) ...

#include "common/documentregister.h"
#include "common/listform.h"
#include "common/opentables.h"

#include <QString>

namespace quotations {

// Opens TVKQUOT unless the caller has it open.
class QuotationPickerTables {
protected:
    QuotationPickerTables();
    TablesOpenedHere openedHere_;
};

class SELQUOTATION : private QuotationPickerTables, public ListForm {
public:
    // Opens on the quotation of that number, else (the nothing-chosen marker too) on the last.
    explicit SELQUOTATION(const QString& start, QWidget* parent = nullptr);

    // The chosen number; "" after Quit.
    const QString& chosen() const { return chosen_; }

private:
    QString chosen_;
};

// Opens TMPJOBS for the list's own use.
class QuotationJobsTables {
protected:
    QuotationJobsTables();
    ~QuotationJobsTables();
};

class QUOTATIONJOBS : private QuotationJobsTables, public ListForm {
public:
    explicit QUOTATIONJOBS(QWidget* parent = nullptr);

    NumberFinder* finder() const { return finder_; }

private:
    NumberFinder* finder_;
};

}  // namespace quotations
