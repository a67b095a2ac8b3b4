#pragma once
// The invoice header forms ADDINVOICE and EDITINVOICE on the header form block. ADDINVOICE raises an
// invoice for a job, or without one: the job fills the header and chooses its type, and the save
// asks whether to take the job's remaining items, which then go in the header's own write with
// every INVOICED they move and the invoice's stored totals. EDITINVOICE changes what may change; a
// new VAT band goes to the invoice's lines of the old band and to the customer in the same write.
// number() hands the saved invoice's number back, "" after Quit.

#include "common/documentheader.h"

#include <QString>

class QComboBox;
class QPlainTextEdit;

namespace invoicing {

class InvoiceForm : public DocumentHeaderForm {
public:
    QComboBox* vatBand() const { return vatBand_; }
    QPlainTextEdit* comments() const { return comments_; }

protected:
    InvoiceForm(FormMode mode, QWidget* parent);
    // The VAT band and the rest of the invoice's boxes after those the form adds first.
    void addBandCommentsAndPart();
    // The checks, then the band one of the bands.
    bool bandChecked();
    store::Values headerValues() const override;

    QComboBox* vatBand_ = nullptr;
    QPlainTextEdit* comments_ = nullptr;
};

class ADDINVOICE : public InvoiceForm {
public:
    // `jobNo`: the job the invoice is raised for, fixed on the form; empty for any.
    explicit ADDINVOICE(const QString& jobNo = {}, QWidget* parent = nullptr);

    QComboBox* invoiceType() const { return type_; }

protected:
    bool save() override;

private:
    // What the job gives beyond its header fields: the rate when there is no job, the type, the band.
    void jobFilled(const store::Row* job);

    QComboBox* type_;
    QLineEdit* currency_;
    QLineEdit* rate_;
};

class EDITINVOICE : public InvoiceForm {
public:
    explicit EDITINVOICE(QWidget* parent = nullptr);

protected:
    bool save() override;
    store::Values headerValues() const override;

private:
    QString storedBand_;
};

}  // namespace invoicing
