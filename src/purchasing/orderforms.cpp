/*
 * Builds the one dialog behind adding, editing and copying an order; the kind given at
 * construction decides which boxes exist and which path save() takes. The constructor lays out the
 * rows, binds boxes to order fields, loads the start values and last of all sets what must
 * override them. Leaving a box or using a search then fills others: a job brings its customer, a
 * source order brings its header fields. Saving checks the entries, then asks about documentation,
 * then writes, and m.ORDERNO changes after a successful write alone.
 */
#include "purchasing/orderforms.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/lookups.h"
#include "common/opentables.h"
#include "common/params.h"
#include "common/picturebutton.h"
#include "common/text.h"
#include "jobs/seljob.h"
#include "platform/services.h"
#include "purchasing/narratives.h"
#include "purchasing/orderfinder.h"
#include "purchasing/orders.h"
#include "reference/companypickers.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>

namespace purchasing {

namespace {

const QString Problem = QStringLiteral("Problem");

void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

// This runs while the base class is being constructed, so it works from the kind alone and touches
// no member of the form.
HeaderKind headerKind(OrderFormKind kind)
{
    const bool copying = kind == OrderFormKind::Copy;
    const DocumentKind document = orderDocument();
    return {
        .document = document,
        .form = kind == OrderFormKind::Add    ? "ADDORDER"
                : kind == OrderFormKind::Edit ? "EDITORDER"
                                              : "COPYORDERTOORDER",
        .caption = kind == OrderFormKind::Add    ? "Add Purchase Order"
                   : kind == OrderFormKind::Edit ? "Edit Purchase Order"
                                                 : "Copy Purchase Order",
        .pickers = companyPickers(document.side),
        // A copy keeps the source's address: the supplier's currency only, then the contact's own.
        .customerRule = copying ? CustomerRule::CompanyCurrency : CustomerRule::CurrencyAndAddress,
        .contactRule = copying ? ContactRule::ContactAddress : ContactRule::KeepAddress,
        // A copy takes the next free number without a word.
        .tellsRenumbering = !copying,
    };
}

// The fields a copy takes from its source order.
const QStringList CopiedFields = {"SUPPLIER", "CUSTOMER",   "CONTACT",    "TELNO",    "MOBNO",   "EMAIL",   "TRANSPORT",
                                  "ADDRESS",  "DELADDRESS", "DATERAISED", "COMMENTS", "SUPPREF", "CURRENCY"};

}  // namespace

OrderForm::OrderForm(OrderFormKind kind, const QString& jobNo, QWidget* parent)
    : DocumentHeaderForm(headerKind(kind), kind == OrderFormKind::Edit ? FormMode::Editing : FormMode::Adding, parent),
      kind_(kind), job_(kind == OrderFormKind::Add ? jobNo.trimmed() : QString())
{
    // TVKODT has to be open before the edit branch at the end of the constructor looks through the
    // order's items.
    openedHere_.openTables({"TVKPM", "TVKJOBS", "TVKODT"}, m.DATALOCATION);
    const bool copying = kind == OrderFormKind::Copy;
    const bool jobMode = !job_.isEmpty();
    if (copying) {
        // In a copy the number box holds the source order's number. The new order's number is not
        // taken until saveCopy().
        whenLeft(addCopyFrom("Orders", [this] { pickSource(); }), [this] { copyFromLeft(); });
    } else if (jobMode) {
        // The order's own number is taken on Save; the box shows whose order it is.
        addFixed("OrderJobNo", "Job No.")->setText(fieldKey(job_, documentNumberWidth));
    } else {
        // The number is required for an edit alone: when adding, save() replaces whatever the box
        // holds with the next number.
        DocumentNumberBox* number = addNumberBox();
        if (kind == OrderFormKind::Edit)
            require(number, "Order No.");
    }
    addCompanyBoxes();
    QLineEdit* reference = addReference("SUPPREF", "SuppRef", "Supplier Ref.");
    QComboBox* currency = addCurrency();

    auto* jobRow = new QWidget(this);
    auto* jobLayout = new QHBoxLayout(jobRow);
    jobLayout->setContentsMargins(0, 0, 0, 0);
    jobNo_ = new DocumentNumberBox("JobNo", "Job No.", jobRow);
    QToolButton* jobs = searchButton(jobRow, "Jobs", "Select Job");
    connect(jobs, &QToolButton::clicked, this, [this] { pickJob(); });
    jobLayout->addWidget(jobNo_);
    jobLayout->addWidget(jobs);
    jobLayout->addStretch();
    addRow("Job No.", jobRow);
    bind("JOBNO", jobNo_);
    whenLeft(jobNo_, [this] { jobNoLeft(); });
    // The hidden box stays bound to JOBNO, so the job number set further down still belongs to the
    // form's entries.
    if (jobMode)
        setRowShown(jobRow, false);

    customer_ = addText("CUSTOMER", "Customer", 8, true);
    customer_->setMaximumWidth(customer_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 16);
    selectOnEntry(customer_);
    bind("CUSTOMER", customer_, {.upperCase = true});
    whenLeft(customer_, [this] { customerLeft(); });
    addMemo("DelAddress", "Del. Addr.");
    bind("TRANSPORT", addText("Transport", "Transport", 30));
    addDateRaised();
    addRaisedBy();
    addDate("DATEREQD", "Datereqd", "Required By", "RCalendar");
    comments_ = addMemo("Comments", "Comments");

    auto* ticks = new QWidget(this);
    auto* tickLayout = new QHBoxLayout(ticks);
    tickLayout->setContentsMargins(0, 0, 0, 0);
    // The index captured here is the box's place in both narratives() and ticks_, and
    // tickChanged() uses it to find the narrative. The object name is the field name, which tick()
    // searches by.
    for (int i = 0; i < narratives().size(); ++i) {
        const Narrative& each = narratives().at(i);
        auto* box = new QCheckBox(each.tick, ticks);
        box->setObjectName(each.field);
        tickLayout->addWidget(box);
        bind(each.field, box);
        // Only what the user ticks moves the comments; the form's own settings do not.
        connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) { tickChanged(i, ticked); });
        ticks_ << box;
    }
    // None is bound to no field. It records the answer for this dialog, and an edit works it out
    // again from the other ticks.
    none_ = new QCheckBox("None", ticks);
    none_->setObjectName("NoDocuments");
    tickLayout->addWidget(none_);
    tickLayout->addStretch();
    addRow("Documents Required:", ticks);

    require(header().company(), "Supplier");
    require(header().contact(), "Contact");
    require(reference, "Supplier Ref.");
    require(currency, "Currency");

    // The overrides below must follow this call, or the loaded values would replace the cleared
    // source number and the given job with its customer.
    startValues();
    if (copying)
        numberBox()->clear();
    if (jobMode) {
        jobNo_->setText(fieldKey(job_, documentNumberWidth));
        customer_->setText(withoutTrailingBlanks(GETCUSTOMERBYJOBNO(fieldKey(job_, documentNumberWidth))));
    }
    if (kind == OrderFormKind::Edit) {
        const store::Table& orders = opened(document().headers);
        // An order stored without any tick reopens with None ticked, so saving the edit does not
        // ask the documentation question again.
        none_->setChecked(std::none_of(ticks_.begin(), ticks_.end(), [](QCheckBox* box) { return box->isChecked(); }));
        // Items that serve the job's lines tie the order to its job.
        store::Table& items = opened("TVKODT");
        // The seek and scan move the shared TVKODT cursor, so its place is kept for the other
        // users of the table.
        store::KeepPlace place(items);
        items.setOrder("TVKODT1");
        const QString key = orders.text("CODE") + SaleItems;
        bool linked = false;
        if (!orders.eof() && items.seek(key))
            items.scan([&](const store::Row& row) {
                // Rows of one order and type lie together in this tag, so the first row with
                // another key ends the scan. It also ends at the first linked item: with JOBITEMNO
                // blank, blank, 3, the third row sets linked and stops it.
                if (row.text("ORDERNO") + row.text("ITEMTYPE") != key)
                    return false;
                linked = !row.text("JOBITEMNO").trimmed().isEmpty();
                return !linked;
            });
        // A job item number has meaning only within its job. Changing the job under a linked order
        // would leave its items pointing at lines of another job, so both ways of changing it are
        // closed.
        if (linked) {
            jobNo_->setReadOnly(true);
            jobs->hide();
        }
    }
}

// Answers null for a field that has no tick box, so a caller passing an arbitrary name must test
// the result.
QCheckBox* OrderForm::tick(const QString& field) const
{
    for (QCheckBox* box : ticks_)
        if (box->objectName() == field)
            return box;
    return nullptr;
}

// An entry that is no valid number leaves both boxes alone. An empty one is accepted but keeps the
// customer, so an order without a job can have a customer typed by hand.
void OrderForm::jobNoLeft()
{
    // The box's own tidying tells a refusal; this step may come before it.
    const std::optional<QString> number = documentNumberEntry(jobNo_->text());
    if (!number)
        return;
    jobNo_->setText(*number);
    if (!number->isEmpty())
        customer_->setText(withoutTrailingBlanks(GETCUSTOMERBYJOBNO(*number)));
}

// Shows the code in the form companyCode() gives it, less the padding, so the box holds no
// trailing blanks.
void OrderForm::customerLeft() { customer_->setText(withoutTrailingBlanks(companyCode(customer_->text()))); }

void OrderForm::pickJob()
{
    QString chosen;
    {
        // An empty box is passed as the nothing-chosen marker, and the customer in the form goes
        // along with it. The choice is copied out because the picker ends with the block.
        jobs::SELJOB picker(jobNo_->text().isEmpty() ? NothingChosenMarker : jobNo_->text(),
                            companyCode(customer_->text()), this);
        picker.exec();
        chosen = picker.chosen();
    }
    if (chosen.isEmpty())
        return;
    jobNo_->setText(chosen);
    // Setting the text is not leaving the box, so the customer lookup is run here directly.
    jobNoLeft();
    jobNo_->setFocus();
}

// Puts the chosen number in the box and returns the focus there; the source's fields are filled by
// copyFromLeft() when the user moves on. A Quit changes nothing.
void OrderForm::pickSource()
{
    const QString chosen = SELORDER::choose(numberBox()->text(), companyCode(header().company()->text()), this);
    if (chosen.isEmpty())
        return;
    numberBox()->setText(chosen);
    numberBox()->setFocus();
}

// Each run rewrites all the copied fields, replacing what was typed in them. JOBNO is not among
// them, so the job box keeps its entry.
void OrderForm::copyFromLeft()
{
    const std::optional<QString> source = documentNumberEntry(numberBox()->text());
    // An empty box leaves the others as they are; Save refuses it.
    if (!source || source->isEmpty())
        return;
    numberBox()->setText(*source);
    store::Table& orders = opened(document().headers);
    {
        // This is the register's own cursor on the orders, and both the seek and the move past the
        // last row would otherwise shift its current order.
        store::KeepPlace place(orders);
        orders.setOrder(document().headerTag);
        // No such order: the boxes are emptied from the blank row at end of file.
        if (!orders.seek(*source)) {
            orders.bottom();
            orders.skip();
        }
        fillFrom(orders, CopiedFields);
    }
    // The required date and the documentation belong to the new order, so they start empty. The
    // box is found by the name given to addDate() in the constructor, and the two must stay the
    // same.
    findChild<DateBox*>("Datereqd")->setDate(QDate());
    // setChecked() does not emit clicked, so tickChanged() does not run and the comments just
    // copied keep their text.
    for (QCheckBox* box : ticks_)
        box->setChecked(false);
    none_->setChecked(false);
    header().company()->setFocus();
}

// The edit box uses bare line feeds while the narrative is matched in text with m.CRLF breaks, so
// the comments are converted before the comparison and back afterwards.
void OrderForm::tickChanged(int index, bool ticked)
{
    const QString comments = comments_->toPlainText().replace(u'\n', m.CRLF);
    const QString narrative = GETPARAMTEXT1BYREF("1", narratives().at(index).code);
    // When nothing changes the box is not rewritten, because setPlainText() would throw away the
    // cursor position and the undo history.
    const QString changed = withNarrative(comments, narrative, ticked);
    if (changed != comments)
        comments_->setPlainText(withLineFeeds(changed));
}

bool OrderForm::documentationChosen()
{
    if (none_->isChecked()
        || std::any_of(ticks_.begin(), ticks_.end(), [](QCheckBox* box) { return box->isChecked(); }))
        return true;
    // Yes stops the save so that the user can tick something. No ticks None and lets the save go
    // on, and a further attempt is then not asked.
    if (platform::askYesNo("Is any Documentation Required",
                           "No Documentation Selected.\r\n\r\nDo you require any Documentation?",
                           platform::Icon::Exclamation))
        return false;
    none_->setChecked(true);
    return true;
}

// Each step runs only if the one before it succeeded, so the documentation question is not put
// while an entry is still wrong, and a failure leaves m.ORDERNO untouched.
bool OrderForm::save()
{
    if (kind_ == OrderFormKind::Edit) {
        if (!checked() || !documentationChosen() || !saveEdit())
            return false;
        m.ORDERNO = number();
        return true;
    }
    if (kind_ == OrderFormKind::Copy) {
        if (!numberBox()->tidy())
            return false;
        // An empty source is refused here with its own wording, ahead of the general check of the
        // entries.
        if (numberBox()->text().isEmpty()) {
            refuse("You Must Complete the 'Order No.' to copy from for the new " + document().word);
            numberBox()->setFocus();
            return false;
        }
        if (!checked() || !documentationChosen() || !saveCopy(numberBox()->text()))
            return false;
        m.ORDERNO = number();
        return true;
    }
    // Whatever the number box holds, the order goes under the number taken now.
    const QString next = document().nextNumber();
    // A form opened for a job has no number box. Where there is one, it must hold the new number
    // before checked() looks at the entries.
    if (numberBox())
        numberBox()->setText(next);
    if (!checked() || !documentationChosen())
        return false;
    // An empty number means none is left, and writing must stop here or the order would be stored
    // without one.
    if (next.isEmpty()) {
        refuse("No more " + document().word + " numbers are left - nothing was saved");
        return false;
    }
    if (!saveNew(next, headerValues()))
        return false;
    m.ORDERNO = number();
    return true;
}

// Writes the new header from the boxes and the items from the stored source, so edits made in the
// form reach the header, while the items follow the source except for the fields reset below.
bool OrderForm::saveCopy(const QString& source)
{
    const QString next = document().nextNumber();
    if (next.isEmpty()) {
        refuse("No more " + document().word + " numbers are left - nothing was saved");
        return false;
    }
    const store::Values order = headerValues();
    // The items go in the header's own write: all or nothing.
    return saveNew(next, order, {document().lines}, [&](const QString& number) {
        // The items take the number saveNew() hands in rather than the one taken above, so they
        // match the header they are written with.
        store::Table& items = opened(document().lines);
        items.setOrder(document().lineTag);
        QList<store::Values> copies;
        if (items.seek(source))
            items.scan([&](const store::Row& row) {
                if (row.text(document().documentField) != source)
                    return false;
                // The whole row is taken first and the exceptions are then overwritten, so a field
                // added to the table later is copied unless it is reset here.
                store::Values copy = items.scatter();
                copy.insert(document().documentField, number);
                // Currency and rate come from the new header, so the items agree with it even when
                // the user changed the currency after choosing the source.
                copy.insert("CURRENCY", order.value("CURRENCY"));
                copy.insert("RATE", order.value("RATE"));
                // A source item with QTY 5 and RECEIVED 3 becomes one with QTY 5 and RECEIVED 0.
                for (const char* counter : {"RECEIVED", "INVOICED", "RETURNED"})
                    copy.insert(counter, store::Decimal());
                // Nothing is seeded by a copy: its serial numbers are the source's goods.
                copy.insert("SERIALNOS", QString());
                copies << copy;
                return true;
            });
        // The copies are appended after the scan has ended, since adding rows to the table being
        // scanned would move its cursor in the middle of the walk.
        for (const store::Values& copy : std::as_const(copies))
            items.append(copy);
    });
}

}  // namespace purchasing
