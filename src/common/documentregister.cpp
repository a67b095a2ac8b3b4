/*
 * Runs the register window of one document kind: a grid of documents above grids of their lines,
 * with buttons to find, print, delete, move and renumber. The tables base opens the data and work
 * tables. When the current document changes, refillItems copies its stored lines into a work table
 * per item type, and the line grids show those copies. Actions that write check the stored rows
 * again inside a transaction, then bring the shown rows into step. All methods share each table's
 * current record and order, so they set the order before seeking and remember or restore positions
 * where others depend on them.
 */
#include "common/documentregister.h"

#include "common/documentrules.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/picturebutton.h"
#include "common/printing.h"
#include "common/text.h"
#include "platform/services.h"
#include "report/report.h"
#include "store/decimal.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

// The row step and deleteRefusal both build attachment keys with this width; if the two differed,
// a document could show attachments that do not block its deletion.
constexpr int attachmentKeyWidth = 30;
constexpr int itemRowHeight = 34;  // two lines

const QString Problem = QStringLiteral("Problem");

void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

// Puts the table back on a record remembered before a seek that failed.
void goBack(store::Table& table, std::int64_t recno)
{
    // A remembered number outside 1 to recordCount was no row, so the table is put past its last
    // row again. With 5 records, 3 goes back to record 3, while 6 goes to the last row and one
    // step beyond.
    if (recno >= 1 && recno <= table.recordCount()) {
        table.go(recno);
    } else {
        table.bottom();
        table.skip();
    }
}

// Stands on `number`, else on its neighbour in number order, else on the last.
void standNear(store::Table& table, const QString& number)
{
    if (!number.isEmpty() && table.seek(number))
        return;
    if (!number.isEmpty())
        table.seekNear(number);
    // A number above all others can leave seekNear past the end, hence this step back to the last
    // row. With an empty number nothing is sought, and the table moves only if it stood past the
    // end.
    if (table.eof())
        table.bottom();
}

}  // namespace

QString quickFindNumber(const QString& typed)
{
    // Its leading number: "7a" is 7, a text beginning with no digit 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+(\\.\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(typed);
    const std::optional<store::Decimal> number =
        match.hasMatch() ? store::Decimal::parse(match.captured(1)) : std::nullopt;
    // Zero, a number above 99999999 and text without a leading number all leave 0 here, giving a
    // key of zeros only. "12.7" is rounded to 13 and then filled with zeros on the left to
    // documentNumberWidth.
    qint64 value = 0;
    if (number && number->sign() > 0 && *number <= store::Decimal(99999999))
        value = number->rounded(0).toString(0).toLongLong();
    return QString::number(value).rightJustified(documentNumberWidth, u'0');
}

NumberFinder::NumberFinder(ListForm* form, const QString& first, const QString& box, const QString& last)
    : QWidget(form), form_(form), box_(new QLineEdit(this))
{
    QToolButton* top = pictureButton(this, first, QStringLiteral("First"), QStyle::SP_MediaSkipBackward);
    QToolButton* bottom = pictureButton(this, last, QStringLiteral("Last"), QStyle::SP_MediaSkipForward);
    box_->setObjectName(box);
    box_->setMaxLength(documentNumberWidth);
    box_->setToolTip(QStringLiteral("Quick Find"));
    box_->setMaximumWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(top);
    row->addWidget(box_);
    row->addWidget(bottom);
    connect(top, &QToolButton::clicked, this, [this] {
        form_->table().top();
        showCurrent();
    });
    connect(bottom, &QToolButton::clicked, this, [this] {
        form_->table().bottom();
        showCurrent();
    });
    // Edits only: emptying the box on opening is no search.
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) { find(text); });
}

// Runs on each edit of the box, so typing 123 looks for 1, then 12, then 123. A miss puts the
// table back where it stood and leaves the grid alone, so the register moves only on a hit.
bool NumberFinder::find(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    store::Table& table = form_->table();
    const std::int64_t remembered = table.recno();
    if (!table.seek(quickFindNumber(typed))) {
        goBack(table, remembered);
        return false;
    }
    showCurrent();
    // showCurrent gave the focus to the grid; the box takes it back so that the user can go on
    // typing.
    box_->setFocus();
    return true;
}

void NumberFinder::showCurrent()
{
    // A move reads only the rows around the new current one and that document's lines, never
    // the header table.
    Grid* grid = form_->grid();
    // Past the end there is no row for the grid to follow, so the whole form is redrawn instead.
    if (form_->table().eof()) {
        form_->redraw();
        return;
    }
    grid->followTable();
    grid->setFocus();
}

// Opens the tables in two groups with different owners. Data tables come from DATALOCATION through
// openedHere_. Work tables come from TEMPDIR, opened exclusively, and only those opened here are
// noted in work_, which the destructor closes. It ends with the shown table on its last row, where
// the register starts.
DocumentRegisterTables::DocumentRegisterTables(const RegisterKind& kind)
{
    const DocumentKind& document = kind.document;
    QStringList names{document.headers, document.lines, QStringLiteral("TVKATTS")};
    for (const DocumentDependent& dependent : kind.dependents)
        names << dependent.table;
    if (kind.link)
        names << kind.link->table;
    names << kind.itemDeleteWrites << kind.tables;
    // Dependents, the link and the kind's own lists may name one table more than once.
    names.removeDuplicates();
    openedHere_.openTables(names, m.DATALOCATION);
    // The work tables are the register's own; a form below that shows one of that name keeps it.
    QStringList work;
    for (const ItemKind& item : document.items)
        work << item.work;
    work << document.results << kind.workTables << kind.documentList;
    // An empty name stands for a work table the kind does not have.
    work.removeAll(QString());
    work.removeDuplicates();
    for (const QString& name : std::as_const(work)) {
        if (!store::tables().find(name)) {
            store::tables().open(m.TEMPDIR, name, {}, store::Access::Exclusive);
            work_ << name;
        }
        store::Table& table = opened(name);
        // A work table is put in order only if it has a tag of its own name; otherwise its order
        // is left as it is.
        if (table.layout().tag(name))
            table.setOrder(name);
    }
    opened(document.lines).setOrder(document.lineTag);
    store::Table& headers = opened(document.headers);
    headers.setOrder(document.headerTag);
    headers.bottom();
    // With a document list the form shows that work table, and the header table has to be moved
    // along by followDocument. Without one, the form shows the header table itself.
    shown_ = kind.documentList.isEmpty() ? &headers : &opened(kind.documentList);
    shown_->bottom();
}

DocumentRegisterTables::~DocumentRegisterTables()
{
    // A work table that was already open when the register started is not in work_, so it stays
    // open for whoever opened it.
    for (const QString& name : std::as_const(work_))
        store::tables().close(name);
    openedHere_.closeTables();
}

// The tables base has to be built before ListForm, because shown() hands the form its table.
// `kind` is moved into kind_ only after both bases have read it, members being initialised after
// bases.
DocumentRegister::DocumentRegister(RegisterKind kind, QWidget* parent)
    : DocumentRegisterTables(kind),
      ListForm(kind.form, kind.caption, kind.caption, shown(), kind.headerColumns, parent), kind_(std::move(kind))
{
    grid()->setObjectName(QStringLiteral("Grid1"));
    // The data table follows a list's row first: the lines, the captions and the child forms read it.
    if (listsOneParent())
        onRowChanged([this] { followDocument(); });
    for (const ItemGrid& each : std::as_const(kind_.grids)) {
        LineGrid* lines = addLines(each.name, each.label, work(each.type), each.columns,
                                   [this, type = each.type] { refillItems(type); });
        // grids_ grows in step with kind_.grids, and items() relies on the same index meaning the
        // same item type in both.
        grids_ << lines;
        Grid* items = lines->grid();
        items->setRowHeight(itemRowHeight);
        connect(items, &QAbstractItemView::doubleClicked, this, [this, items](const QModelIndex& index) {
            // Only columns listed as long text react; a double click on another column leaves the
            // row height alone.
            if (!kind_.longTextFields.contains(items->gridModel()->column(index.column()).field))
                return;
            // The double click is a toggle: a row taller than itemRowHeight shrinks back to it,
            // another grows to three quarters of the visible grid. A view 400 pixels high gives a
            // row of 300.
            const int tall = items->viewport()->height() * 3 / 4;
            // The qualified name reaches Qt's setter for a single row, since Grid has a
            // setRowHeight of its own that takes one height for the grid.
            items->QTableView::setRowHeight(index.row(),
                                            items->rowHeight(index.row()) > itemRowHeight ? itemRowHeight : tall);
            items->setCurrentIndex(index);
        });
    }

    grid()->installEventFilter(this);
    if (!kind_.quickFind.isEmpty()) {
        finder_ = new NumberFinder(this, kind_.first, kind_.quickFind, kind_.last);
        finder_->box()->clear();
        addToBar(finder_);
    }
    // Brings the buttons into step with the new current document. A register without an
    // Attachments or renumber button skips that part, and a kind without a renumberRefusal allows
    // renumbering for any current document.
    onRowChanged([this] {
        if (attachments_) {
            bool attached = false;
            if (hasDocument()) {
                store::Table& attachments = opened("TVKATTS");
                store::KeepPlace place(attachments);
                attachments.setOrder(QStringLiteral("TVKATTS1"));
                // The key starts with the attachment kind, so attachments of another kind under
                // the same number do not count.
                attached = attachments.seek(document().attachmentKind + fieldKey(currentNumber(), attachmentKeyWidth));
            }
            attachments_->setText(attached ? QStringLiteral("Attachments *") : QStringLiteral("Attachments"));
        }
        if (renumber_)
            renumber_->setEnabled(hasDocument()
                                  && (!kind_.renumberRefusal || kind_.renumberRefusal(currentNumber()).isEmpty()));
    });
}

bool DocumentRegister::eventFilter(QObject* watched, QEvent* event)
{
    // The user coming back to the header grid sees the current document's lines as they are now
    // (another workstation may have changed them); a window coming back to the front is not that.
    if (watched == grid() && event->type() == QEvent::FocusIn) {
        // Focus set by code, as in showCurrent, arrives with Qt's OtherFocusReason and passes
        // without a redraw, so stepping through documents does not reread everything.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason)
            redraw();
    }
    return ListForm::eventFilter(watched, event);
}

QString DocumentRegister::itemWord(const QString& itemType)
{
    return itemType == SaleItems ? QStringLiteral("Sale") : QStringLiteral("Rental");
}

bool DocumentRegister::askToCopy(const QString& question)
{
    return platform::askYesNo(QStringLiteral("Copy Existing"), question, platform::Icon::Exclamation);
}

// Read from the shown table, which is the document list when the kind has one. The header table
// can stand on another record until followDocument moves it.
QString DocumentRegister::currentNumber() const { return table().text(QStringLiteral("CODE")); }

store::Table& DocumentRegister::headers() const { return opened(document().headers); }

// Gives null for a type without a grid. openLineForm and the item button methods use the result
// untested, so they must be called with a type listed in kind_.grids.
LineGrid* DocumentRegister::items(const QString& itemType) const
{
    for (int i = 0; i < kind_.grids.size(); ++i)
        if (kind_.grids.at(i).type == itemType)
            return grids_.at(i);
    return nullptr;
}

const ItemGrid& DocumentRegister::itemGrid(const QString& itemType) const
{
    for (const ItemGrid& each : kind_.grids)
        if (each.type == itemType)
            return each;
    throw std::invalid_argument(("The " + kind_.form + " has no grid of " + itemType).toStdString());
}

QLineEdit* DocumentRegister::quickFindBox() const { return finder_ ? finder_->box() : nullptr; }

void DocumentRegister::followDocument()
{
    store::Table& data = headers();
    data.setOrder(document().headerTag);
    // If the list's document is no longer stored, the header table goes past its end, so that what
    // reads it finds no row instead of some other document's.
    if (!hasDocument() || !data.seek(currentNumber())) {
        data.bottom();
        data.skip();
    }
}

// Moves only on success: a blank or unknown number leaves the shown table where it was. The caller
// redraws.
bool DocumentRegister::goTo(const QString& number)
{
    store::Table& shownTable = table();
    const std::int64_t remembered = shownTable.recno();
    if (!number.trimmed().isEmpty() && shownTable.seek(fieldKey(number, documentNumberWidth))) {
        if (listsOneParent())
            followDocument();
        return true;
    }
    goBack(shownTable, remembered);
    return false;
}

// Unlike goTo, this does not restore the old position on a miss, so the caller has to choose a row
// next, as openDocumentForm does with standNear.
bool DocumentRegister::standOn(const QString& number)
{
    if (number.trimmed().isEmpty())
        return false;
    const QString key = fieldKey(number, documentNumberWidth);
    if (!listsOneParent())
        return table().seek(key);
    store::Table& data = headers();
    data.setOrder(document().headerTag);
    store::Table& list = table();
    if (!data.seek(key))
        return list.seek(key);
    // The list shows the document as it is stored now: a new one is added, an edited one rewritten.
    const store::Values row = data.scatter();
    if (list.seek(key))
        list.gather(row);
    else
        list.append(row);
    return true;
}

// Remembers the document by number, not by record, because the form may delete it. If the form
// hands back an empty number, or one that cannot be found, the register returns to the remembered
// document or, if that is gone, to its neighbour.
void DocumentRegister::openDocumentForm(const std::function<QString()>& open)
{
    const QString stoodOn = hasDocument() ? currentNumber() : QString();
    const QString handedBack = open();
    if (!standOn(handedBack))
        standNear(table(), stoodOn);
    redraw();
}

void DocumentRegister::findDocument(const std::function<QString()>& open)
{
    QString chosen;
    // openDocumentForm returns nothing, so the wrapper keeps the chosen number for the check
    // below.
    openDocumentForm([&] {
        chosen = open();
        return chosen;
    });
    // Standing on another number now means that standOn missed the chosen one and standNear took
    // over.
    if (!chosen.isEmpty() && currentNumber() != chosen)
        refuse(document().word + " No. " + chosen.trimmed() + " has been deleted at another workstation");
}

void DocumentRegister::openLineForm(const QString& itemType, Form& form)
{
    LineGrid* lines = items(itemType);
    // The grid is reread whenever the form reports a change while it is still open, and once more
    // after it closes.
    form.whenChanged([lines] { lines->reread(); });
    form.exec();
    lines->reread();
    lines->grid()->setFocus();
}

store::Table& DocumentRegister::work(const QString& itemType) const { return opened(document().item(itemType).work); }

// Rebuilds the work table of one item type from the stored lines. Without a current document the
// table is only emptied, so the grid shows no leftover lines.
void DocumentRegister::refillItems(const QString& itemType)
{
    store::Table& items = work(itemType);
    // One commit for the whole refill.
    store::Transaction refill(items);
    items.zap();
    if (hasDocument()) {
        store::Table& lines = opened(document().lines);
        store::KeepPlace place(lines);
        lines.setOrder(document().lineTag);
        const QString key = currentNumber() + itemType;
        if (lines.seek(key))
            lines.scan([&](const store::Row& row) {
                // The line tag keeps a document's lines of one type together, so the first row
                // with another key ends the copying. With ASA 001, ASA 002 and BRE 001, the ASA
                // refill takes two rows and stops at the third.
                if (row.text(document().documentField) + row.text(QStringLiteral("ITEMTYPE")) != key)
                    return false;
                items.append(lines.scatter());
                return true;
            });
    }
    refill.commit();
    items.top();
}

// Returns the first reason against deleting the current document, or an empty text if there is
// none. deleteDocument calls it before the question and again inside the transaction, so it must
// leave the tables where they stood; KeepPlace does that for each one it searches.
QString DocumentRegister::deleteRefusal() const
{
    const QString number = currentNumber();
    store::Table& lines = opened(document().lines);
    {
        store::KeepPlace place(lines);
        lines.setOrder(document().lineTag);
        // The number is only the beginning of the line tag's key, so this finds a line of any item
        // type.
        if (lines.seek(number))
            return kind_.texts.linesExist;
    }
    for (const DocumentDependent& dependent : kind_.dependents) {
        store::Table& rows = opened(dependent.table);
        store::KeepPlace place(rows);
        rows.setOrder(dependent.tag);
        if (rows.seek(dependent.keyPrefix + number))
            return QStringLiteral("Unable to delete - %1 Exist").arg(dependent.exist);
    }
    if (kind_.deleteRefusal)
        if (const QString refusal = kind_.deleteRefusal(number); !refusal.isEmpty())
            return refusal;
    store::Table& attachments = opened("TVKATTS");
    store::KeepPlace place(attachments);
    attachments.setOrder(QStringLiteral("TVKATTS1"));
    if (attachments.seek(document().attachmentKind + fieldKey(number, attachmentKeyWidth)))
        return QStringLiteral("Unable to delete - Attachments Exist");
    return {};
}

void DocumentRegister::deleteDocument()
{
    if (!hasDocument())
        return;
    // The record number taken below comes from the header table, which must first stand on the
    // list's document.
    if (listsOneParent())
        followDocument();
    if (const QString refusal = deleteRefusal(); !refusal.isEmpty()) {
        refuse(refusal);
        redraw();
        return;
    }
    const QString number = currentNumber();
    store::Table& data = headers();
    // The record leads back to the same row after the question, and the number then proves that
    // the row still holds the same document.
    const std::int64_t record = data.recno();
    const QString question =
        kind_.texts.deleteQuestion.isEmpty() ? "Delete " + document().word + " No. " : kind_.texts.deleteQuestion;
    if (platform::askYesNo(QStringLiteral("Are You Sure"), question + number, platform::Icon::Exclamation)) {
        // The reason is carried out of the block so that its message appears after the transaction
        // has ended; a message box left open would otherwise hold the transaction with it.
        QString problem;
        {
            store::Transaction transaction(data);
            // Read again now: another workstation may have deleted it or given it items meanwhile.
            if (record > data.recordCount()) {
                problem = "This " + document().word + " has been deleted at another workstation";
            } else {
                data.go(record);
                if (data.isDeleted() || data.text(QStringLiteral("CODE")) != number)
                    problem = "This " + document().word + " has been deleted at another workstation";
                else
                    problem = deleteRefusal();
            }
            if (problem.isEmpty()) {
                // With a document list the header table is not the one on show, so its row is
                // simply removed; the neighbour matters for the list's own row, which goes after
                // the commit.
                if (listsOneParent())
                    data.remove();
                else
                    removeKeepingNeighbour(data);
                transaction.commit();
            }
        }
        if (problem.isEmpty() && listsOneParent() && table().seek(number))
            removeKeepingNeighbour(table());
        if (!problem.isEmpty()) {
            refuse(problem);
            // The document may still exist and only be refused, so it is tried first; if it is
            // gone, its neighbour becomes current.
            if (!goTo(number))
                standNear(table(), number);
        }
    }
    redraw();
}

QString DocumentRegister::itemDeleteRefusal(const store::Row& line) const
{
    return kind_.itemDeleteRefusal ? kind_.itemDeleteRefusal(line) : QString();
}

// Deletes the stored line behind the grid's current row. Refusals are checked before the question,
// to spare the user a pointless one, and again inside the write. A failed check refills the grid
// from the stored lines, while a "No" leaves everything as it was.
void DocumentRegister::deleteItem(const QString& itemType)
{
    store::Table& items = work(itemType);
    if (items.eof() || !hasDocument())
        return;
    store::Table& lines = opened(document().lines);
    lines.setOrder(document().lineTag);
    const QString itemNo = items.text(QStringLiteral("ITEMNO"));
    const QString key = currentNumber() + itemType + itemNo;
    const QString gone = QStringLiteral("This item has been deleted at another workstation - nothing was deleted");
    if (!lines.seek(key)) {
        refuse(gone);
        refillItems(itemType);
        return;
    }
    // The line asked about, by its record: a line renumbered into its place meanwhile is another.
    const std::int64_t record = lines.recno();
    // A full copy of the line as it stood before the question; any field that differs afterwards
    // stops the deletion.
    const store::Values stood = lines.scatter();
    QString problem = itemDeleteRefusal(lines);
    if (problem.isEmpty()) {
        const QString asked = itemGrid(itemType).deleteQuestion;
        const QString question = asked.isEmpty() ? "Delete " + itemWord(itemType) + " Item No. " : asked;
        if (!platform::askYesNo(QStringLiteral("Are You Sure"), question + itemNo, platform::Icon::Exclamation))
            return;
        // Tables that the steps below write belong in this list, so that the line, the served
        // counter and the kind's own updates are kept together by one commit. A new step that
        // writes another table needs it named in itemDeleteWrites.
        QList<store::Table*> written;
        if (kind_.linesChanged)
            written << &headers();
        written << &lines;
        written << servedTables(kind_.link ? &*kind_.link : nullptr, itemType);
        for (const QString& name : std::as_const(kind_.itemDeleteWrites))
            written << &opened(name);
        // Read again: the row may have gone, changed or been served while the question stood.
        WriteTogether write(written);
        if (record > lines.recordCount()) {
            problem = gone;
        } else {
            lines.go(record);
            // The row must be undeleted and still carry the same document, type and item number.
            // The next branch stores the refusal in `problem` even when its condition is false, so
            // a refusal found now is still reported below.
            if (lines.isDeleted()
                || lines.text(document().documentField) + lines.text("ITEMTYPE") + lines.text("ITEMNO") != key)
                problem = gone;
            else if (problem = itemDeleteRefusal(lines); problem.isEmpty() && lines.scatter() != stood)
                problem = QStringLiteral("This item has been changed at another workstation - nothing was deleted");
        }
        if (problem.isEmpty()) {
            // The counter falls by the quantity stored now, not the copy the grid shows.
            if (kind_.link)
                moveServedCounter(*kind_.link, lines, -lines.number(QStringLiteral("QTY")));
            // Also before the removal, since the step is given the line itself.
            if (kind_.itemDeleteStep)
                kind_.itemDeleteStep(lines);
            lines.remove();
            // After the removal, so that whatever the kind works out from the document's lines no
            // longer includes this one.
            if (kind_.linesChanged)
                kind_.linesChanged(currentNumber());
            write.commit();
        }
    }
    if (!problem.isEmpty()) {
        refuse(problem);
        // The grid shows the lines as they are now.
        refillItems(itemType);
        return;
    }
    // The stored line is gone, so only its copy has to leave the work table; no refill is needed.
    removeKeepingNeighbour(items);
}

// Swaps the item numbers of the current line and its neighbour in the grid's order, first in the
// stored lines and then in the work copies. The first line cannot go up nor the last one down;
// both cases return to the line without a message.
void DocumentRegister::moveItem(const QString& itemType, bool up)
{
    store::Table& items = work(itemType);
    if (items.eof() || !hasDocument())
        return;
    const std::int64_t moved = items.recno();
    const QString n = items.text(QStringLiteral("ITEMNO"));
    items.skip(up ? -1 : 1);
    if (items.eof() || items.bof() || items.recno() == moved) {
        goBack(items, moved);
        return;
    }
    const std::int64_t neighbour = items.recno();
    // This local `m` hides the global `m` for the rest of the method.
    const QString m = items.text(QStringLiteral("ITEMNO"));
    // Two equal numbers leave nothing to swap.
    if (m == n) {
        items.go(moved);
        return;
    }
    store::Table& lines = opened(document().lines);
    lines.setOrder(document().lineTag);
    const QString key = currentNumber() + itemType;
    bool swapped = false;
    {
        store::Transaction transaction(lines);
        if (lines.seek(key + m)) {
            // Both rows are held by record number, because changing ITEMNO changes their place in
            // the line tag and a later seek by number could meet the wrong one.
            const std::int64_t rowM = lines.recno();
            // The table now stands on the row numbered n. Moving 002 up past 001: row 002 becomes
            // blank, row 001 becomes 002, and the blank row becomes 001.
            if (lines.seek(key + n)) {
                // Through a blank number, so no moment has two rows under one number.
                lines.put(QStringLiteral("ITEMNO"), QString());
                const std::int64_t rowN = lines.recno();
                lines.go(rowM);
                lines.put(QStringLiteral("ITEMNO"), n);
                lines.go(rowN);
                lines.put(QStringLiteral("ITEMNO"), m);
                transaction.commit();
                swapped = true;
            }
        }
    }
    // One of the two rows was missing, and the transaction ended without a commit.
    if (!swapped) {
        refuse(QStringLiteral("These items have been changed at another workstation - nothing was moved"));
        items.go(moved);
        return;
    }
    // The work copies get the same swap. The moved line is written last, so it stays current and
    // repeated clicks carry it further.
    items.go(neighbour);
    items.put(QStringLiteral("ITEMNO"), n);
    items.go(moved);
    items.put(QStringLiteral("ITEMNO"), m);
}

void DocumentRegister::renumberItems()
{
    if (hasDocument()
        && platform::askYesNo(QStringLiteral("Are You Sure"), kind_.texts.renumberQuestion,
                              platform::Icon::Exclamation)) {
        store::Table& lines = opened(document().lines);
        lines.setOrder(document().lineTag);
        const QString number = currentNumber();
        // Begun before the refusal is asked, so that the answer and the writes belong to the same
        // transaction.
        store::Transaction transaction(lines);
        // Asked again here: what the button's state was worked out from may have changed since.
        if (const QString refusal = kind_.renumberRefusal ? kind_.renumberRefusal(number) : QString();
            !refusal.isEmpty()) {
            refuse(refusal);
            redraw();
            return;
        }
        // Rental lines first, then sale lines, each type from 001 in its present order.
        QStringList types = document().itemTypes();
        std::reverse(types.begin(), types.end());
        for (const QString& itemType : std::as_const(types)) {
            const QString key = number + itemType;
            // The records are collected before anything is written, since a changed ITEMNO would
            // move rows within the order being scanned.
            QList<std::int64_t> records;
            if (lines.seek(key))
                lines.scan([&](const store::Row& row) {
                    if (row.text(document().documentField) + row.text(QStringLiteral("ITEMTYPE")) != key)
                        return false;
                    records << row.recno();
                    return true;
                });
            // Blank first, so no moment has two rows under one number.
            for (const std::int64_t record : std::as_const(records)) {
                lines.go(record);
                lines.put(QStringLiteral("ITEMNO"), QString());
            }
            // The records are still in their old order, so gaps close without reordering: 001, 004
            // and 007 become 001, 002 and 003.
            for (int i = 0; i < records.size(); ++i) {
                lines.go(records.at(i));
                lines.put(QStringLiteral("ITEMNO"), QString::number(i + 1).rightJustified(itemNumberWidth, u'0'));
            }
        }
        // One commit covers all item types, so a document is never left with only one type
        // renumbered.
        transaction.commit();
    }
    redraw();
}

void DocumentRegister::quickFind(const QString& typed)
{
    if (finder_)
        finder_->find(typed);
}

void DocumentRegister::showAttachments()
{
    if (hasDocument() && kind_.showAttachments)
        kind_.showAttachments(document().attachmentKind, currentNumber());
}

void DocumentRegister::print(const QString& mode)
{
    if (!hasDocument())
        return;
    // printComplete_ is what addPrintButtons was given to complete the report.
    printDocument(printSetup(document()), mode, this, printComplete_);
    redraw();
}

QPushButton* DocumentRegister::addDeleteButton(const QString& name, const QString& caption)
{
    QPushButton* button = addButton(name, caption, [this] { deleteDocument(); });
    needsRow(button);
    return button;
}

QPushButton* DocumentRegister::addRenumberButton(const QString& name, const QString& caption)
{
    // Enabled by the row step: while there is a document and nothing refuses the renumbering.
    renumber_ = addButton(name, caption, [this] { renumberItems(); });
    renumber_->setEnabled(false);
    return renumber_;
}

QPushButton* DocumentRegister::addAttachmentsButton()
{
    attachments_ =
        addButton(QStringLiteral("Attachments"), QStringLiteral("\\<Attachments"), [this] { showAttachments(); });
    needsRow(attachments_);
    return attachments_;
}

QPushButton* DocumentRegister::addFindButton(const QString& name, const std::function<QString()>& open,
                                             const QString& caption)
{
    // `open` is captured by copy, because the button outlives the call that passed it.
    return addButton(name, caption, [this, open] { findDocument(open); });
}

void DocumentRegister::addPrintButtons(const QString& preview, const QString& pdf, const QString& print,
                                       std::function<void(report::Document&)> complete)
{
    printComplete_ = std::move(complete);
    // Inside this method the parameter `print` hides the method of that name, hence this->print in
    // the callback.
    for (QToolButton* button :
         ListForm::addPrintButtons(preview, pdf, print, [this](const QString& mode) { this->print(mode); }))
        needsRow(button);
}

QPushButton* DocumentRegister::addItemButton(const QString& itemType, const QString& name, const QString& caption,
                                             std::function<void()> action, bool needsItem)
{
    LineGrid* lines = items(itemType);
    QPushButton* button = lines->addButton(name, caption, std::move(action), LinesAfter::Reread);
    // Deleting needs a current line, so such a button follows the line grid's row. Other buttons,
    // such as one that adds an item, need only a document and must work while it has no lines yet.
    if (needsItem)
        lines->needsRow(button);
    else
        needsRow(button);
    return button;
}

QPushButton* DocumentRegister::addItemDeleteButton(const QString& itemType, const QString& name, const QString& caption)
{
    return addItemButton(
        itemType, name, caption, [this, itemType] { deleteItem(itemType); }, true);
}

void DocumentRegister::addItemMoveButtons(const QString& itemType, const QString& upName, const QString& downName)
{
    LineGrid* lines = items(itemType);
    QToolButton* up = pictureButton(lines, upName, QStringLiteral("Move Up"), QStyle::SP_ArrowUp);
    QToolButton* down = pictureButton(lines, downName, QStringLiteral("Move Down"), QStyle::SP_ArrowDown);
    // The init-capture of isUp below makes a plain copy, since a structured binding cannot be
    // captured by name before C++20.
    for (auto [button, isUp] : {std::pair{up, true}, std::pair{down, false}}) {
        connect(button, &QToolButton::clicked, this, [this, lines, itemType, isUp = isUp] {
            // These picture buttons are connected directly, not through addButton with
            // LinesAfter::Reread, so the handler itself has to reread the lines and return the
            // focus to the grid.
            moveItem(itemType, isUp);
            lines->reread();
            lines->grid()->setFocus();
        });
        lines->addToRow(button);
        lines->needsRow(button);
    }
}
