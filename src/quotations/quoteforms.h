#pragma once
// The quotation header forms ADDQUOTE, EDITQUOTE and COPYQUOTE on the header form block, with
// what a quotation adds: the validity in days and its date, Hide Total Price, and the copy of
// another quotation with its items. number() hands the saved quotation's number back, "" after
// Quit.

#include "common/documentheader.h"

#include <QString>

class DateBox;

namespace quotations {

enum class QuoteFormKind { Add, Edit, Copy };

class QuoteForm : public DocumentHeaderForm {
public:
    QuoteForm(QuoteFormKind kind, QWidget* parent = nullptr);

    // What leaving the boxes does.
    void copyFromLeft();
    void datesLeft();
    // The source picker beside Copy From.
    void pickSource();

protected:
    bool save() override;

private:
    bool saveCopy();

    QuoteFormKind kind_;
    QLineEdit* validDays_;
    DateBox* validTo_;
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
