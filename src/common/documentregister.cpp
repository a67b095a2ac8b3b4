#include "common/documentregister.h"

#include "common/documentrules.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/text.h"
#include "platform/services.h"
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

namespace {

constexpr int attachmentKeyWidth = 30;
constexpr int itemRowHeight = 34;  // two lines

QString itemWord(const QString& itemType)
{
    return itemType == SaleItems ? QStringLiteral("Sale") : QStringLiteral("Rental");
}

// Puts the table back on a record remembered before a seek that failed.
void goBack(store::Table& table, std::int64_t recno)
{
    if (recno >= 1 && recno <= table.recordCount()) {
        table.go(recno);
    } else {
        table.bottom();
        table.skip();
    }
}

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(parent->style()->standardIcon(picture));
    return button;
}

}  // namespace

QString quickFindNumber(const QString& typed)
{
    // Its leading number: "7a" is 7, a text beginning with no digit 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+(\\.\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(typed);
    const std::optional<store::Decimal> number =
        match.hasMatch() ? store::Decimal::parse(match.captured(1)) : std::nullopt;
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
    box_->setFocus();
    return true;
}

void NumberFinder::showCurrent()
{
    // A move reads only the rows around the new current one and that document's lines, never
    // the header table.
    Grid* grid = form_->grid();
    if (form_->table().eof()) {
        form_->redraw();
        return;
    }
    grid->followTable();
    grid->setFocus();
}

DocumentRegisterTables::DocumentRegisterTables(const DocumentKind& kind)
{
    QStringList names{kind.headers, kind.lines, QStringLiteral("TVKATTS")};
    for (const DocumentDependent& dependent : kind.dependents)
        names << dependent.table;
    names << kind.tables;
    names.removeDuplicates();
    openedHere_.openTables(names, m.DATALOCATION);
    // The item work tables are the register's own; a form below that shows one of that name keeps it.
    for (const QString& name : QStringList{kind.saleWork, kind.rentalWork} + kind.workTables) {
        if (store::tables().find(name))
            continue;
        store::tables().open(m.TEMPDIR, name, {}, store::Access::Exclusive);
        work_ << name;
    }
    opened(kind.lines).setOrder(kind.lineTag);
    headers_ = &opened(kind.headers);
    headers_->setOrder(kind.headerTag);
    headers_->bottom();
}

DocumentRegisterTables::~DocumentRegisterTables()
{
    for (const QString& name : std::as_const(work_))
        store::tables().close(name);
    openedHere_.closeTables();
}

DocumentRegister::DocumentRegister(DocumentKind kind, QWidget* parent)
    : DocumentRegisterTables(kind),
      ListForm(kind.form, kind.caption, kind.caption, headers(), kind.headerColumns, parent), kind_(std::move(kind))
{
    grid()->setObjectName(QStringLiteral("Grid1"));
    sale_ = addLines(QStringLiteral("Grid2"), QStringLiteral("Sales Items"), work(SaleItems), kind_.saleColumns,
                     [this] { refillItems(SaleItems); });
    rental_ = addLines(QStringLiteral("Grid3"), QStringLiteral("Rental Items"), work(RentalItems), kind_.rentalColumns,
                       [this] { refillItems(RentalItems); });
    for (LineGrid* lines : {sale_, rental_}) {
        Grid* items = lines->grid();
        items->setRowHeight(itemRowHeight);
        connect(items, &QAbstractItemView::doubleClicked, this, [this, items](const QModelIndex& index) {
            if (!kind_.longTextFields.contains(items->gridModel()->column(index.column()).field))
                return;
            const int tall = items->viewport()->height() * 3 / 4;
            items->QTableView::setRowHeight(index.row(),
                                            items->rowHeight(index.row()) > itemRowHeight ? itemRowHeight : tall);
            items->setCurrentIndex(index);
        });
    }

    grid()->installEventFilter(this);
    finder_ = new NumberFinder(this, kind_.first, kind_.quickFind, kind_.last);
    addToBar(finder_);
    onRowChanged([this] { updateAttachmentsCaption(); });
}

bool DocumentRegister::eventFilter(QObject* watched, QEvent* event)
{
    // The user coming back to the header grid sees the current document's lines as they are now
    // (another workstation may have changed them); a window coming back to the front is not that.
    if (watched == grid() && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason)
            redraw();
    }
    return ListForm::eventFilter(watched, event);
}

QString DocumentRegister::currentNumber() const { return headers().text(QStringLiteral("CODE")); }

bool DocumentRegister::goTo(const QString& number)
{
    store::Table& table = headers();
    const std::int64_t remembered = table.recno();
    table.setOrder(kind_.headerTag);
    if (!number.trimmed().isEmpty() && table.seek(fieldKey(number, documentNumberWidth)))
        return true;
    goBack(table, remembered);
    return false;
}

void DocumentRegister::addPrintButtons(const QString& preview, const QString& pdf, const QString& print,
                                       const std::function<void(const QString& mode)>& printProcess)
{
    const struct {
        QString name;
        QString mode;
        QString tip;
        QString theme;
        QStyle::StandardPixmap fallback;
    } buttons[] = {
        {preview, "PREVIEW", "Preview", "document-print-preview", QStyle::SP_FileDialogDetailedView},
        {pdf, "ACROBAT", "PDF", "application-pdf", QStyle::SP_DriveFDIcon},
        {print, "PRINTER", "Print", "document-print", QStyle::SP_FileIcon},
    };
    for (const auto& each : buttons) {
        QToolButton* button = addPrintButton([this, printProcess, mode = each.mode] {
            if (!hasDocument())
                return;
            printProcess(mode);
            redraw();
        });
        button->setObjectName(each.name);
        button->setToolTip(each.tip);
        button->setIcon(QIcon::fromTheme(each.theme, style()->standardIcon(each.fallback)));
        needsRow(button);
        if (each.mode == "ACROBAT" && m.ACROBAT.isEmpty())
            button->hide();
    }
}

void DocumentRegister::openDocumentForm(const std::function<QString()>& open)
{
    const QString stoodOn = hasDocument() ? currentNumber() : QString();
    const QString handedBack = open();
    store::Table& table = headers();
    table.setOrder(kind_.headerTag);
    if (handedBack.isEmpty() || !table.seek(fieldKey(handedBack, documentNumberWidth))) {
        // Gone meanwhile: its neighbour in number order.
        if (stoodOn.isEmpty() || !table.seek(stoodOn)) {
            if (!stoodOn.isEmpty())
                table.seekNear(stoodOn);
            if (table.eof())
                table.bottom();
        }
    }
    redraw();
}

store::Table& DocumentRegister::work(const QString& itemType) const
{
    return opened(itemType == SaleItems ? kind_.saleWork : kind_.rentalWork);
}

void DocumentRegister::refillItems(const QString& itemType)
{
    store::Table& items = work(itemType);
    // One commit for the whole refill.
    store::Transaction refill(items);
    items.zap();
    if (hasDocument()) {
        store::Table& lines = opened(kind_.lines);
        store::KeepPlace place(lines);
        lines.setOrder(kind_.lineTag);
        const QString key = currentNumber() + itemType;
        if (lines.seek(key))
            lines.scan([&](const store::Row& row) {
                if (row.text(kind_.documentField) + row.text(QStringLiteral("ITEMTYPE")) != key)
                    return false;
                items.append(lines.scatter());
                return true;
            });
    }
    refill.commit();
    items.top();
}

QString DocumentRegister::deleteRefusal() const
{
    const QString number = currentNumber();
    store::Table& lines = opened(kind_.lines);
    {
        store::KeepPlace place(lines);
        lines.setOrder(kind_.lineTag);
        if (lines.seek(number))
            return QStringLiteral("Unable to delete - Sales/Rental Items Exist");
    }
    for (const DocumentDependent& dependent : kind_.dependents) {
        store::Table& table = opened(dependent.table);
        store::KeepPlace place(table);
        table.setOrder(dependent.tag);
        if (table.seek(dependent.keyPrefix + number))
            return QStringLiteral("Unable to delete - %1 Exist").arg(dependent.exist);
    }
    store::Table& attachments = opened(QStringLiteral("TVKATTS"));
    store::KeepPlace place(attachments);
    attachments.setOrder(QStringLiteral("TVKATTS1"));
    if (attachments.seek(kind_.attachmentKind + fieldKey(number, attachmentKeyWidth)))
        return QStringLiteral("Unable to delete - Attachments Exist");
    return {};
}

void DocumentRegister::deleteDocument()
{
    if (!hasDocument())
        return;
    if (const QString refusal = deleteRefusal(); !refusal.isEmpty()) {
        platform::tell(QStringLiteral("Problem"), refusal, platform::Icon::Exclamation);
        redraw();
        return;
    }
    const QString number = currentNumber();
    const std::int64_t record = headers().recno();
    if (platform::askYesNo(QStringLiteral("Are You Sure"), "Delete " + kind_.word + " No. " + number,
                           platform::Icon::Exclamation)) {
        QString problem;
        {
            store::Transaction transaction(headers());
            headers().go(record);
            // Read again now: another workstation may have deleted it or given it items meanwhile.
            if (headers().isDeleted() || currentNumber() != number)
                problem = "This " + kind_.word + " has been deleted at another workstation";
            else
                problem = deleteRefusal();
            if (problem.isEmpty()) {
                removeKeepingNeighbour(headers());
                transaction.commit();
            }
        }
        if (!problem.isEmpty()) {
            platform::tell(QStringLiteral("Problem"), problem, platform::Icon::Exclamation);
            if (!goTo(number)) {
                headers().seekNear(number);
                if (headers().eof())
                    headers().bottom();
            }
        }
    }
    redraw();
}

void DocumentRegister::deleteItem(const QString& itemType)
{
    store::Table& items = work(itemType);
    if (items.eof() || !hasDocument())
        return;
    store::Table& lines = opened(kind_.lines);
    lines.setOrder(kind_.lineTag);
    const QString itemNo = items.text(QStringLiteral("ITEMNO"));
    const QString key = currentNumber() + itemType + itemNo;
    if (!lines.seek(key))
        return;
    const auto refusal = [&] { return kind_.itemDeleteRefusal ? kind_.itemDeleteRefusal(lines) : QString(); };
    QString problem = refusal();
    if (problem.isEmpty()) {
        if (!platform::askYesNo(QStringLiteral("Are You Sure"), "Delete " + itemWord(itemType) + " Item No. " + itemNo,
                                platform::Icon::Exclamation))
            return;
        // Looked up again: the row may have gone, or been served, while the question stood.
        store::Transaction transaction(lines);
        if (lines.seek(key)) {
            problem = refusal();
            if (problem.isEmpty()) {
                lines.remove();
                transaction.commit();
            }
        }
    }
    if (!problem.isEmpty()) {
        platform::tell(QStringLiteral("Problem"), problem, platform::Icon::Exclamation);
        return;
    }
    removeKeepingNeighbour(items);
}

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
    const QString m = items.text(QStringLiteral("ITEMNO"));
    if (m == n) {
        items.go(moved);
        return;
    }
    store::Table& lines = opened(kind_.lines);
    lines.setOrder(kind_.lineTag);
    const QString key = currentNumber() + itemType;
    bool swapped = false;
    {
        store::Transaction transaction(lines);
        if (lines.seek(key + m)) {
            const std::int64_t rowM = lines.recno();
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
    if (!swapped) {
        platform::tell(QStringLiteral("Problem"),
                       QStringLiteral("These items have been changed at another workstation - nothing was moved"),
                       platform::Icon::Exclamation);
        items.go(moved);
        return;
    }
    items.go(neighbour);
    items.put(QStringLiteral("ITEMNO"), n);
    items.go(moved);
    items.put(QStringLiteral("ITEMNO"), m);
}

void DocumentRegister::renumberItems()
{
    if (hasDocument()
        && platform::askYesNo(QStringLiteral("Are You Sure"), QStringLiteral("Renumber all Sales and Rental Items"),
                              platform::Icon::Exclamation)) {
        store::Table& lines = opened(kind_.lines);
        lines.setOrder(kind_.lineTag);
        const QString number = currentNumber();
        store::Transaction transaction(lines);
        // Asked again here: what the button's state was worked out from may have changed since.
        if (const QString refusal = kind_.renumberRefusal ? kind_.renumberRefusal(number) : QString();
            !refusal.isEmpty()) {
            platform::tell(QStringLiteral("Problem"), refusal, platform::Icon::Exclamation);
            redraw();
            return;
        }
        for (const QString& itemType : {RentalItems, SaleItems}) {
            const QString key = number + itemType;
            QList<std::int64_t> records;
            if (lines.seek(key))
                lines.scan([&](const store::Row& row) {
                    if (row.text(kind_.documentField) + row.text(QStringLiteral("ITEMTYPE")) != key)
                        return false;
                    records << row.recno();
                    return true;
                });
            // Blank first, so no moment has two rows under one number.
            for (const std::int64_t record : std::as_const(records)) {
                lines.go(record);
                lines.put(QStringLiteral("ITEMNO"), QString());
            }
            for (int i = 0; i < records.size(); ++i) {
                lines.go(records.at(i));
                lines.put(QStringLiteral("ITEMNO"), QString::number(i + 1).rightJustified(itemNumberWidth, u'0'));
            }
        }
        transaction.commit();
    }
    redraw();
}

void DocumentRegister::quickFind(const QString& typed) { finder_->find(typed); }

QLineEdit* DocumentRegister::quickFindBox() const { return finder_->box(); }

void DocumentRegister::showAttachments()
{
    if (hasDocument() && kind_.showAttachments)
        kind_.showAttachments(kind_.attachmentKind, currentNumber());
}

void DocumentRegister::updateAttachmentsCaption()
{
    if (!attachments_)
        return;
    bool attached = false;
    if (hasDocument()) {
        store::Table& attachments = opened(QStringLiteral("TVKATTS"));
        store::KeepPlace place(attachments);
        attachments.setOrder(QStringLiteral("TVKATTS1"));
        attached = attachments.seek(kind_.attachmentKind + fieldKey(currentNumber(), attachmentKeyWidth));
    }
    attachments_->setText(attached ? QStringLiteral("Attachments *") : QStringLiteral("Attachments"));
}

QPushButton* DocumentRegister::addDeleteButton(const QString& name, const QString& caption)
{
    QPushButton* button = addButton(name, caption, [this] { deleteDocument(); });
    needsRow(button);
    return button;
}

QPushButton* DocumentRegister::addRenumberButton(const QString& name, const QString& caption)
{
    QPushButton* button = addButton(name, caption, [this] { renumberItems(); });
    needsRow(button);
    return button;
}

QPushButton* DocumentRegister::addAttachmentsButton()
{
    attachments_ =
        addButton(QStringLiteral("Attachments"), QStringLiteral("\\<Attachments"), [this] { showAttachments(); });
    needsRow(attachments_);
    return attachments_;
}

void DocumentRegister::addItemButtons(const QString& itemType, const QString& deleteName, const QString& deleteCaption,
                                      const QString& upName, const QString& downName)
{
    LineGrid* lines = itemGrid(itemType);
    lines->needsRow(lines->addButton(
        deleteName, deleteCaption, [this, itemType] { deleteItem(itemType); }, LinesAfter::Reread));
    QToolButton* up = pictureButton(lines, upName, QStringLiteral("Move Up"), QStyle::SP_ArrowUp);
    QToolButton* down = pictureButton(lines, downName, QStringLiteral("Move Down"), QStyle::SP_ArrowDown);
    for (auto [button, isUp] : {std::pair{up, true}, std::pair{down, false}}) {
        connect(button, &QToolButton::clicked, this, [this, lines, itemType, isUp = isUp] {
            moveItem(itemType, isUp);
            lines->reread();
            lines->grid()->setFocus();
        });
        lines->addToRow(button);
        lines->needsRow(button);
    }
}
