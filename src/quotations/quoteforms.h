#pragma once
// The quotation header forms ADDQUOTE, EDITQUOTE and COPYQUOTE, on the register's open tables and
// its current quotation. number() hands the saved quotation's number back, "" after Quit.

#include "common/documentheader.h"
#include "common/editform.h"

#include <QString>

#include <cstdint>

class DateBox;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace quotations {

// The customer and contact pickers of the quotation forms.
CompanyPickers quotationPickers();

enum class QuoteFormKind { Add, Edit, Copy };

class QuoteForm : public EditForm {
public:
    QuoteForm(QuoteFormKind kind, QWidget* parent = nullptr);

    QString number() const { return number_; }
    DocumentHeader& header() const { return *header_; }

    // What leaving the boxes does.
    void copyFromLeft();
    void datesLeft();
    // The source picker beside Copy From.
    void pickSource();

protected:
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checked();
    bool saveNew();
    bool saveEdit();
    bool saveCopy();
    store::Values headerValues() const;

    QuoteFormKind kind_;
    QString number_;
    DocumentHeader* header_;
    DocumentNumberBox* code_;
    DateBox* dateRaised_;
    QLineEdit* validDays_;
    DateBox* validTo_;
    QComboBox* status_;
    QLineEdit* custRef_;
    QCheckBox* hideTotals_ = nullptr;
    std::int64_t record_ = 0;  // the edited row, and what it held when the form opened
    store::Values opened_;
};

class ADDQUOTE : public QuoteForm {
public:
    explicit ADDQUOTE(QWidget* parent = nullptr) : QuoteForm(QuoteFormKind::Add, parent) {}
};

class EDITQUOTE : public QuoteForm {
public:
    explicit EDITQUOTE(QWidget* parent = nullptr) : QuoteForm(QuoteFormKind::Edit, parent) {}
};

class COPYQUOTE : public QuoteForm {
public:
    explicit COPYQUOTE(QWidget* parent = nullptr) : QuoteForm(QuoteFormKind::Copy, parent) {}
};

}  // namespace quotations
