/*
 * Searches a document table by the criteria typed and copies the matches into a results table
 * shown in a grid. The constructor builds the boxes from a FinderKind and fills them from the
 * program variables; done() writes them back. search() takes the criteria once, walks the headers
 * row by row through matches(), and lets events run at intervals. During a walk searching_ blocks
 * a second search, a selection and immediate closing, while the Stop button's enabled state tells
 * the loop whether to go on. select() then keeps the code of the current results row and accepts
 * the form.
 */
#include "common/documentfinder.h"

#include "common/datebox.h"
#include "common/documentheader.h"
#include "common/documentrules.h"
#include "common/handover.h"
#include "common/numbering.h"
#include "common/opentables.h"
#include "common/picturebutton.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Events run before the 1st, 501st, 1001st ... document examined.
constexpr int examinedBetweenEvents = 500;

}  // namespace

// Only what the document kind knows is filled in. The captions, the number criterion and the
// picker stay for the caller, and numberCriterion must be set before the finder is built, since
// the constructor reads through it.
FinderKind finderKind(const DocumentKind& kind)
{
    const CompanyFields& company = kind.company();
    FinderKind finder;
    finder.headers = kind.headers;
    finder.tag = kind.headerTag;
    finder.results = kind.results;
    finder.numberLabel = kind.numberLabel;
    finder.companyField = company.field;
    finder.companyLabel = company.label;
    finder.columns = {{QStringLiteral("CODE"), kind.numberLabel, 80},
                      {company.field, company.label, 80},
                      {QStringLiteral("CONTACT"), QStringLiteral("Contact"), 80},
                      {QStringLiteral("DATERAISED"), QStringLiteral("Date Raised"), 90}};
    finder.companyCriterion = company.criterion;
    finder.companyHandOver = company.handOver;
    return finder;
}

// The base class is built first, so it reads the form name and caption before kind is moved into
// kind_.
DocumentFinder::DocumentFinder(FinderKind kind, QWidget* parent)
    : Form(kind.form, kind.caption, parent), kind_(std::move(kind))
{
    auto* criteria = new QGridLayout;
    number_ = new DocumentNumberBox(QStringLiteral("Code"), kind_.numberLabel, this);
    company_ = new QLineEdit(this);
    company_->setObjectName(kind_.companyLabel);
    company_->setMaxLength(8);
    forceCapitals(company_);
    selectOnEntry(company_);
    QToolButton* companies = searchButton(this, kind_.companyLabel + QStringLiteral("s"));
    connect(companies, &QToolButton::clicked, this, [this] { pickCompany(); });
    const DateRow from = dateRow(QStringLiteral("DateRaised"), this);
    const DateRow to = dateRow(QStringLiteral("DateRaisedTo"), this);
    // dateRow() gives both calendar buttons the same name. Renaming the second leaves the "from"
    // button as the one F7 finds on this form.
    if (auto* calendar = to.row->findChild<QToolButton*>(QStringLiteral("SCalendar")))
        calendar->setObjectName(QStringLiteral("ECalendar"));
    from_ = from.box;
    to_ = to.box;
    auto label = [this](const QString& caption, QWidget* buddy) {
        auto* text = new QLabel(accessKeys(caption), this);
        text->setBuddy(buddy);
        return text;
    };
    criteria->addWidget(label(kind_.numberLabel, number_), 0, 0);
    criteria->addWidget(number_, 0, 1);
    criteria->addWidget(label(kind_.companyLabel, company_), 1, 0);
    auto* companyRow = new QHBoxLayout;
    companyRow->addWidget(company_);
    companyRow->addWidget(companies);
    companyRow->addStretch();
    criteria->addLayout(companyRow, 1, 1);
    int row = 2;
    for (const FinderCriterion& each : std::as_const(kind_.more)) {
        QLineEdit* box = nullptr;
        if (each.number) {
            box = new DocumentNumberBox(each.name, each.label, this);
        } else {
            box = new QLineEdit(this);
            box->setObjectName(each.name);
            box->setMaxLength(8);
            forceCapitals(box);
            selectOnEntry(box);
        }
        // Boxes are added in the order of kind_.more, so index i means the same criterion in both
        // lists; criterion(), matches() and done() rely on this.
        more_ << box;
        auto* boxRow = new QHBoxLayout;
        boxRow->addWidget(box);
        if (each.pick) {
            auto* search = new QToolButton(this);
            search->setObjectName(each.name + QStringLiteral("Search"));
            search->setToolTip(QStringLiteral("Search"));
            search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
            connect(search, &QToolButton::clicked, this, [this, pick = each.pick, box] { pick(*this, box); });
            boxRow->addWidget(search);
        }
        boxRow->addStretch();
        // The text is put in its final form before the criterion's own step runs, so that step
        // never sees a half-typed code.
        whenLeft(box, [this, box, number = each.number, then = each.left] {
            if (number) {
                // The box's own tidying tells a refusal; this step may run before it.
                const std::optional<QString> entry = documentNumberEntry(box->text());
                if (!entry)
                    return;
                box->setText(*entry);
            } else {
                box->setText(companyCode(box->text()).trimmed());
            }
            if (then)
                then(*this, box);
        });
        criteria->addWidget(label(each.label, box), row, 0);
        criteria->addLayout(boxRow, row, 1);
        // The criterion is a pointer to a member of m, so the box starts with the text the last
        // search left there.
        box->setText(m.*each.criterion);
        ++row;
    }
    criteria->addWidget(label(QStringLiteral("Date Raised"), from_), row, 0);
    criteria->addWidget(from.row, row, 1);
    criteria->addWidget(label(QStringLiteral("To"), to_), row, 2);
    criteria->addWidget(to.row, row, 3);

    back_ = formButton(this, QStringLiteral("SrchBack"), kind_.backCaption, [this] { search(true); });
    forward_ = formButton(this, QStringLiteral("SRCHFWD"), kind_.forwardCaption, [this] { search(false); });
    stop_ = formButton(this, QStringLiteral("StopBtn"), QStringLiteral("Stop Searching"), [this] { stop(); });
    stop_->setVisible(false);
    // Disabled as well as hidden, because the enabled state is the walk's signal to continue.
    stop_->setEnabled(false);
    message_ = new StatusBox(QStringLiteral("Message"), QString(), this);
    auto* walk = new QHBoxLayout;
    walk->addWidget(back_);
    walk->addWidget(forward_);
    walk->addWidget(stop_);
    walk->addWidget(message_, 1);

    grid_ = new Grid(opened(kind_.results), kind_.columns, this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    select_ = formButton(this, QStringLiteral("Select"), kind_.selectCaption, [this] { select(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(select_);
    bar->addStretch();
    bar->addWidget(new QuitButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addLayout(walk);
    layout->addWidget(grid_, 1);
    layout->addLayout(bar);
    grid_->setMinimumSize(480, 260);

    number_->setText(m.*kind_.numberCriterion);
    company_->setText(m.*kind_.companyCriterion);
    from_->setDate(m.SRCDATERAISED);
    to_->setDate(m.SRCDATERAISEDTO);
    // The last results stay while the register is open.
    select_->setEnabled(!opened(kind_.results).eof());
}

QLineEdit* DocumentFinder::criterion(const QString& name) const
{
    for (int i = 0; i < kind_.more.size(); ++i)
        if (kind_.more.at(i).name == name)
            return more_.at(i);
    return nullptr;
}

// An empty criterion lets every row pass. The number must match whole, while company and further
// criteria match as prefixes: "AB" finds "ABC01".
bool DocumentFinder::matches(const store::Row& row, const Typed& typed) const
{
    if (!typed.number.isEmpty() && row.text(QStringLiteral("CODE")) != typed.number)
        return false;
    if (!typed.company.isEmpty() && !row.text(kind_.companyField).startsWith(typed.company))
        return false;
    for (int i = 0; i < kind_.more.size(); ++i)
        if (!typed.more.at(i).isEmpty() && !row.text(kind_.more.at(i).field).startsWith(typed.more.at(i)))
            return false;
    const QDate raised = row.date(QStringLiteral("DATERAISED"));
    // A document without a date raised fails as soon as a "from" date is given, but passes when
    // only a "to" date is. Both ends of the range are included.
    if (!typed.from.isNull() && (raised.isNull() || raised < typed.from))
        return false;
    return typed.to.isNull() || raised.isNull() || raised <= typed.to;
}

// Stops at the first number box that refuses, so one message is told and search() does not start.
// Code boxes are passed over by the cast.
bool DocumentFinder::tidied()
{
    if (!number_->tidy())
        return false;
    for (QLineEdit* box : std::as_const(more_))
        if (auto* number = dynamic_cast<DocumentNumberBox*>(box); number && !number->tidy())
            return false;
    return true;
}

void DocumentFinder::showProgress(int found, int examined)
{
    message_->setText(QStringLiteral("Searching... Found %1/%2").arg(found).arg(examined));
}

void DocumentFinder::search(bool backwards)
{
    // Events run inside the walk, so a second call can arrive before the first has ended; it is
    // dropped here.
    if (searching_ || !tidied())
        return;
    searching_ = true;
    back_->setEnabled(false);
    forward_->setEnabled(false);
    select_->setEnabled(false);
    stop_->setVisible(true);
    // Must come before the loop, which ends at once when this button is disabled.
    stop_->setEnabled(true);

    // The criteria are copied once, so typing in the boxes while events run does not change a walk
    // halfway.
    Typed typed{number_->text().trimmed(), company_->text().trimmed(), {}, from_->date(), to_->date()};
    for (QLineEdit* box : std::as_const(more_))
        typed.more << box->text().trimmed();
    const QString& number = typed.number;
    store::Table& results = opened(kind_.results);
    // The earlier results go only now, after the number boxes have been accepted.
    results.zap();
    int found = 0;
    int examined = 0;
    {
        store::Table& headers = opened(kind_.headers);
        // This block bounds the walk: the header table gets its place back at the closing brace,
        // before the form is made usable again.
        store::KeepPlace place(headers);
        headers.setOrder(kind_.tag);
        bool any = true;
        if (backwards && !number.isEmpty()) {
            // Seeking just past the number and stepping back lands on it, or on the nearest one
            // below: with 10 and 12 on file, 11 starts at 10. This sets only the starting point;
            // matches() still compares the number.
            headers.seekNear(JUST_PAST(number));
            headers.skip(-1);
            // Stepping back off the first row means that no number is as low as the one given, so
            // there is nothing to walk.
            any = !headers.bof() && !headers.eof();
        } else if (backwards) {
            headers.bottom();
        } else if (!number.isEmpty()) {
            // Forwards needs the exact number; when it is not on file the walk is skipped and the
            // results stay empty.
            any = headers.seek(number);
        } else {
            headers.top();
        }
        message_->setText(QStringLiteral("Searching..."));
        // One step at a time: no read stays open while events run.
        while (any && !headers.eof() && stop_->isEnabled()) {
            // True at 0, 500, 1000 and so on, so the Stop button and the first message are painted
            // before any row is examined.
            if (examined % examinedBetweenEvents == 0) {
                grid_->refresh();
                showProgress(found, examined);
                QCoreApplication::processEvents();
                // Stop, Quit or Esc may have been handled in those events, so the button is tested
                // again before another row is read.
                if (!stop_->isEnabled())
                    break;
            }
            ++examined;
            if (matches(headers, typed)) {
                ++found;
                results.append(headers.scatter());
            }
            headers.skip(backwards ? -1 : 1);
            // Stepping back from the first row sets bof, which the loop's own condition does not
            // test.
            if (backwards && headers.bof())
                break;
        }
    }
    showProgress(found, examined);
    // Leaves the last match found as the current row, the one select() takes unless the user
    // moves.
    results.bottom();
    select_->setEnabled(found > 0);
    grid_->refresh();
    grid_->setFocus();
    message_->setText(QString());
    back_->setEnabled(true);
    forward_->setEnabled(true);
    stop_->setEnabled(false);
    stop_->setVisible(false);
    searching_ = false;
    // Quit or Esc came during the walk. The form closes only here, when the loop no longer uses
    // its widgets and tables.
    if (closeAfterWalk_)
        Form::reject();
}

// Ends nothing by itself: the loop sees the disabled button at its next test, and search() then
// restores the form.
void DocumentFinder::stop() { stop_->setEnabled(false); }

void DocumentFinder::select()
{
    store::Table& results = opened(kind_.results);
    // The results table is still being filled during a walk, so its current row is not yet a
    // choice.
    if (searching_ || results.eof())
        return;
    selected_ = results.text(QStringLiteral("CODE"));
    accept();
}

void DocumentFinder::pickCompany()
{
    // A reference into m, so what the picker writes there is what the lines below read.
    QString& handOver = m.*kind_.companyHandOver;
    const QString typed = company_->text().trimmed();
    // The variable carries the typed text to the picker and brings the choice back. An empty box
    // sends the marker instead, so a picker left without a choice can be told from one that chose.
    handOver = typed.isEmpty() ? NothingChosenMarker : typed;
    m.CONTACT.clear();
    if (kind_.pickCompany)
        kind_.pickCompany(this);
    if (nothingChosen(handOver))
        return;
    company_->setText(withoutTrailingBlanks(handOver));
    company_->setFocus();
}

void DocumentFinder::reject()
{
    // Quit or Esc during a walk stops it; the form closes once the walk has ended.
    if (searching_) {
        // Remembered for the end of search(), which closes the form; stop() alone would only end
        // the walk.
        closeAfterWalk_ = true;
        stop();
        return;
    }
    Form::reject();
}

// Saves the criteria whatever the result, before the base class closes the form, so the next
// finder using the same variables opens with them. The dates come from date(), so an unreadable
// text is saved as the last date its box held.
void DocumentFinder::done(int result)
{
    m.*kind_.numberCriterion = number_->text();
    m.*kind_.companyCriterion = company_->text();
    for (int i = 0; i < kind_.more.size(); ++i)
        m.*kind_.more.at(i).criterion = more_.at(i)->text();
    m.SRCDATERAISED = from_->date();
    m.SRCDATERAISEDTO = to_->date();
    Form::done(result);
}
