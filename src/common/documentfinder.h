#pragma once
// The finder of a document kind (FINDQUOTE, FINDJOB, ...): a number, a company prefix and a range
// of dates raised; a walk of the header table backwards from the last document or forwards from
// the first copies each match into the results work table, shows its progress, lets events run
// every 500 documents so Stop (and Quit or Esc, which act as Stop) can end it, and leaves the
// header table where it was. Select hands the chosen number back; the criteria are the
// program-wide ones, read on opening and written back on closing.

#include "common/documentkind.h"
#include "common/forms.h"
#include "common/globals.h"
#include "common/grid.h"

#include <QDate>
#include <QString>

#include <functional>

class DateBox;
class DocumentNumberBox;
class QLineEdit;
class QPushButton;
class StatusBox;

class DocumentFinder;

// A further criterion beside the number and the company: a code box (capitals, 8 characters)
// whose text the document's field must begin with; a number box is zero-padded to 8 on leaving,
// so a number matches whole.
struct FinderCriterion {
    QString name;  // JobNo
    QString label;  // Job No.
    QString field;  // JOBNO
    QString ProgramVariables::*criterion;  // m.SRCJOBNO
    bool number = false;
    // The search button beside the box; none without.
    std::function<void(DocumentFinder& finder, QLineEdit* box)> pick = {};
    // What leaving the box does once it is tidied.
    std::function<void(DocumentFinder& finder, QLineEdit* box)> left = {};
};

struct FinderKind {
    QString form;  // FINDQUOTE
    QString caption;  // Find Quotation
    QString headers;  // TVKQUOT, in `tag` (CODE) order
    QString tag;
    QString results;  // TMPQUOT, open, in the order of its tag on CODE
    QString numberLabel;  // Quote No.
    QString companyField;  // CUSTOMER
    QString companyLabel;  // Customer
    QString backCaption;  // Search From \<Last Quote Backwards
    QString forwardCaption;  // Search From \<First Quote Forwards
    QString selectCaption;  // Select Quote
    QList<GridColumn> columns;
    QString ProgramVariables::*numberCriterion;  // m.SRCQUOTENO
    QString ProgramVariables::*companyCriterion;  // m.SRCCLIENT
    // The company picker, on m.CLIENT (or m.SUPPLIER) as the company list takes it.
    std::function<void(QWidget* form)> pickCompany;
    QString ProgramVariables::*companyHandOver;
    // Laid out after the company, in this order.
    QList<FinderCriterion> more = {};
};

// A finder's tables, number label, company side and columns, from its document kind; the kind's
// folder adds the form's name and captions, the number criterion and the company picker.
FinderKind finderKind(const DocumentKind& kind);

class DocumentFinder : public Form {
public:
    DocumentFinder(FinderKind kind, QWidget* parent = nullptr);

    // The number Select chose; "" otherwise.
    const QString& selected() const { return selected_; }
    bool searching() const { return searching_; }
    Grid* results() const { return grid_; }
    QLineEdit* companyBox() const { return company_; }
    // The box of a further criterion, by its name; none when the kind has no such criterion.
    QLineEdit* criterion(const QString& name) const;

    // The walk; backwards from the last document (or the highest number not above the one given)
    // or forwards from the first (or exactly the one given).
    void search(bool backwards);
    void stop();
    void select();
    void pickCompany();

    void reject() override;
    void done(int result) override;

private:
    struct Typed {
        QString number;
        QString company;
        QStringList more;
        QDate from;
        QDate to;
    };
    bool matches(const store::Row& row, const Typed& typed) const;
    // Each number box tidied; false, with the refusal told, when one holds anything but digits.
    bool tidied();
    void showProgress(int found, int examined);

    FinderKind kind_;
    DocumentNumberBox* number_;
    QLineEdit* company_;
    QList<QLineEdit*> more_;
    DateBox* from_;
    DateBox* to_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* stop_;
    QPushButton* select_;
    StatusBox* message_;
    Grid* grid_;
    QString selected_;
    bool searching_ = false;
    bool closeAfterWalk_ = false;
};
