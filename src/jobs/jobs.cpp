#include "jobs/jobs.h"

#include "attachments/attachments.h"
#include "common/colours.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/printing.h"
#include "common/text.h"
#include "jobs/copyquote.h"
#include "jobs/findjob.h"
#include "jobs/jobforms.h"
#include "jobs/jobitems.h"
#include "jobs/workorder.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace jobs {

namespace {

constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr int pictureSize = 20;

QString multiLine(const store::Row& row, const QString& field)
{
    return withLineFeeds(withoutTrailingBlanks(row.text(field)));
}

QList<GridColumn> headerColumns()
{
    return {
        {"CODE", "Code", 70},
        {"CUSTOMER", "Customer", 70},
        {"CONTACT", "Contact", 70},
        {"CUSTREF", "Cust. Ref", 150},
        {"WELL", "Well", 110},
        {"CFIELD", "Field", 110},
        {"DATERAISED", "Date Raised", 80},
        {"STATUS", "Status", 50},
        {"CODE", "Despatch", 70, false,
         [](const store::Row& row) { return JOBDESPIMAGE(row.text("CODE"), QString()); }},
    };
}

QList<GridColumn> saleColumns()
{
    return {
        {"JOBNO", "Desp", 40, false,
         [](const store::Row& row) { return JOBDESPIMAGE(row.text("JOBNO"), row.text("ITEMNO")); }},
        {"ITEMNO", "Sales Item", 70},
        {"PRODUCTNO", "Product No.", 130},
        {"DESCRIP", "Description", 260, false, [](const store::Row& row) { return multiLine(row, "DESCRIP"); }},
        {"QTY", "Quantity", 65, false, {}, Right},
        {"FIXEDPRICE", "F.Price", 50},
        {"UNITCOST", "Unit Cost", 85, false, {}, Right},
        {"TOTALCOST", "Total Cost", 85, false, {}, Right},
        {"DATEREQD", "Date Required", 100},
        {"DELIVERED", "Despatched", 85, false, {}, Right},
        {"INVOICED", "Invoiced", 70, false, {}, Right},
    };
}

QList<GridColumn> rentalColumns()
{
    return {
        {"ITEMNO", "Rental Item", 80},
        {"PRODUCTNO", "Product No.", 130},
        {"DESCRIP", "Description", 200, false, [](const store::Row& row) { return multiLine(row, "DESCRIP"); }},
        {"QTY", "Quantity", 65, false, {}, Right},
        {"FIXEDPRICE", "F.Price", 50},
        {"MOBNOTES", "Mobilisation", 120, false, [](const store::Row& row) { return multiLine(row, "MOBNOTES"); }},
        {"MOBCOST", "Mob Cost", 75, false, {}, Right},
        {"RENTNOTES", "Rental", 120},
        {"UNITCOST", "Unit Cost", 85, false, {}, Right},
        {"TOTALCOST", "Total Cost", 85, false, {}, Right},
        {"DATEREQD", "Date Required", 100},
        {"DELIVERED", "Despatched", 85, false, {}, Right},
        {"RETURNED", "Returned", 70, false, {}, Right},
    };
}

// A despatch cell holds the name of the control it shows; it draws that picture, never the name.
class DespatchCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString control = plain.text;
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const QPixmap picture = despatchPicture(control);
        if (!picture.isNull())
            painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picture.size(), option.rect),
                                picture);
    }
};

bool anyWithPrefix(const QString& table, const QString& tag, const QString& key)
{
    store::Table& rows = opened(table);
    store::KeepPlace place(rows);
    rows.setOrder(tag);
    return rows.seek(key);
}

// Whether a line of another document names the job line: its JOBNO + JOBITEMNO, and the line's
// type in `typeField`.
bool namedBy(const QString& table, const QString& typeField, const store::Row& line)
{
    store::Table& rows = opened(table);
    store::KeepPlace place(rows);
    rows.setOrder(table + "3");
    const QString key = line.text("JOBNO") + line.text("ITEMNO");
    bool named = false;
    if (rows.seek(key))
        rows.scan([&](const store::Row& row) {
            if (row.text("JOBNO") + row.text("JOBITEMNO") != key)
                return false;
            // An order item from before its job-line type was kept names either kind.
            const QString type = row.text(typeField).trimmed();
            named = type.isEmpty() || type == line.text("ITEMTYPE");
            return !named;
        });
    return named;
}

// A line form over its grid: each line it saves shows there at once, without a refill.
template <class ItemForm>
void openItemForm(QWidget* parent, LineGrid* lines)
{
    ItemForm form(parent);
    form.whenChanged([lines] { lines->reread(); });
    form.exec();
}

}  // namespace

QPixmap despatchPicture(const QString& control)
{
    if (control != "IMAGE1" && control != "IMAGE2")
        return {};
    // A brown parcel with its string; the part parcel is the same parcel half filled.
    QPixmap picture(pictureSize, pictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2.5, 5.5, pictureSize - 5, pictureSize - 9);
    const QColor brown(176, 122, 62);
    painter.setPen(QPen(QColor(96, 60, 20), 1));
    if (control == "IMAGE2") {
        painter.setBrush(brown);
        painter.drawRect(box);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.fillRect(QRectF(box.left() + 0.5, box.center().y(), box.width() - 1, box.height() / 2), brown);
    }
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    return picture;
}

const QList<JobDocumentKind>& jobDocumentKinds()
{
    static const QList<JobDocumentKind> kinds = {
        {"PurchaseOrders",
         "Purchase Orders",
         "TVKORDR",
         "TVKORDR3",
         "TMPORDR",
         {{"TMPODT", "TVKODT", {"ORDERNO", "ITEMNO"}}},
         &JobDocumentLists::JOBPURCHASEORDERS},
        {"DespatchNotes",
         "Despatch Notes",
         "TVKDESP",
         "TVKDESP3",
         "TMPDESP",
         {{"TMPDSDT", "TVKDDT", {"DESPNO", "ITEMNO"}}, {"TMPDRDT", "TVKDDT", {"DESPNO", "ITEMNO"}}},
         &JobDocumentLists::JOBDESPATCHES},
        {"RentalReturnNotes",
         "Rental Return Notes",
         "TVKRETN",
         "TVKRETN2",
         "TMPRETN",
         {{"TMPRTDT", "TVKRTDT", {"RETURNNO", "ITEMNO"}}},
         &JobDocumentLists::JOBRENTALRETURNS},
        {"Invoices",
         "Invoices",
         "TVKINV",
         "TVKINV3",
         "TMPINV",
         {{"TMPISDT", "TVKINDT", {"INVOICENO", "ITEMNO"}}, {"TMPIRDT", "TVKINDT", {"INVOICENO", "ITEMNO"}}},
         &JobDocumentLists::JOBINVOICES},
    };
    return kinds;
}

JobDocumentLists& jobDocumentLists()
{
    static JobDocumentLists lists;
    return lists;
}

bool hasJobDocument(const JobDocumentKind& kind, const QString& jobNo)
{
    return anyWithPrefix(kind.headers, kind.tag, jobNo);
}

void prepareJobDocuments(const JobDocumentKind& kind, const QString& jobNo)
{
    datasets::makeWorkTables(kind.lineWork + datasets::WorkTables{{kind.headerWork, kind.headers, {"CODE"}}});
    store::Table copies = store::Table::open(m.TEMPDIR, kind.headerWork, store::Access::Exclusive);
    store::Table& headers = opened(kind.headers);
    store::KeepPlace place(headers);
    headers.setOrder(kind.tag);
    store::Transaction write(copies);
    if (headers.seek(jobNo))
        headers.scan([&](const store::Row& row) {
            if (row.text("JOBNO") != jobNo)
                return false;
            copies.append(headers.scatter());
            return true;
        });
    write.commit();
}

QString renumberRefusal(const QString& jobNo)
{
    for (const JobDocumentKind& kind : jobDocumentKinds())
        if (hasJobDocument(kind, jobNo))
            return "Unable to renumber - " + kind.caption + " Exist";
    return {};
}

QString jobLineDeleteRefusal(const store::Row& line)
{
    const struct {
        const char* counter;
        const char* counted;
    } counters[] = {{"DELIVERED", "Despatched"}, {"RETURNED", "Returned"}, {"INVOICED", "Invoiced"}};
    for (const auto& c : counters)
        if (!line.number(c.counter).isZero())
            return QString("Unable to delete - %1 Items Exist").arg(c.counted);
    const struct {
        const char* table;
        const char* typeField;
        const char* exist;
    } documents[] = {{"TVKDDT", "ITEMTYPE", "Despatch Note Items"},
                     {"TVKRTDT", "ITEMTYPE", "Rental Return Items"},
                     {"TVKINDT", "ITEMTYPE", "Invoice Items"},
                     {"TVKODT", "JOBITEMTYPE", "Purchase Order Items"}};
    for (const auto& d : documents)
        if (namedBy(d.table, d.typeField, line))
            return QString("Unable to delete - %1 Exist").arg(d.exist);
    return {};
}

DocumentKind jobKind()
{
    return {
        .form = "JOBLIST",
        .caption = "Jobs / Work Orders",
        .word = "Job/Work Order",
        .headers = "TVKJOBS",
        .headerTag = "TVKJOBS1",
        .lines = "TVKJSDT",
        .lineTag = "TVKJSDT1",
        .documentField = "JOBNO",
        .saleWork = "TMPJSDT",
        .rentalWork = "TMPJRDT",
        .workTables = {"TMPJOBS"},
        .attachmentKind = "JOB",
        .quickFind = "QuickJob",
        .first = "FirstJob",
        .last = "LastJob",
        .headerColumns = headerColumns(),
        .saleColumns = saleColumns(),
        .rentalColumns = rentalColumns(),
        .longTextFields = {"DESCRIP", "MOBNOTES"},
        .dependents = {{"TVKORDR", "TVKORDR3", "Purchase Orders"},
                       {"TVKDESP", "TVKDESP3", "Despatch Notes"},
                       {"TVKRETN", "TVKRETN2", "Rental Return Notes"},
                       {"TVKINV", "TVKINV3", "Invoices"}},
        .tables = {"TVKCONT", "TVKCURR", "TVKCUST",  "TVKEMPL",  "TVKHOL",  "TVKPJ",   "TVKPM",  "TVKPROD",
                   "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT", "TVKASOW",
                   "TVKASST", "TVKODT",  "TVKRCDT",  "TVKRCPT",  "TVKRTDT", "TVKINDT"},
        .showAttachments = &attachments::showAttachments,
        .itemDeleteRefusal = &jobLineDeleteRefusal,
        .renumberRefusal = &renumberRefusal,
    };
}

JOBLIST::JOBLIST(QWidget* parent) : DocumentRegister(jobKind(), parent)
{
    opened("TMPJOBS").setOrder("TMPJOBS");
    for (const QString& work : {QStringLiteral("TMPJSDT"), QStringLiteral("TMPJRDT")})
        opened(work).setOrder(work);
    grid()->gridModel()->setRowColour([](const store::Row& row) { return JOBCOLOR(row.text("CODE")); });
    grid()->setItemDelegateForColumn(headerColumns().size() - 1, new DespatchCell(grid()));
    saleLines()->grid()->setItemDelegateForColumn(0, new DespatchCell(saleLines()->grid()));

    addButton("AddJob", "Add Job/Work Order", [this] { addJob(); });
    needsRow(addButton("EditJob", "Edit Job/Work Order", [this] { editJob(); }));
    addDeleteButton("DeleteJob", "Delete Job/Work Order");
    addButton("FindJob", "Find...", [this] { findJob(); });
    renumber_ = addButton("Renumber", "Renumber All Items", [this] { renumberItems(); });
    // The job's documents have a row of their own: in the bar they would take Quit off a
    // 1366-pixel screen.
    auto* documentRow = new QWidget(this);
    auto* row = new QHBoxLayout(documentRow);
    row->setContentsMargins(0, 0, 0, 0);
    for (const JobDocumentKind& kind : jobDocumentKinds()) {
        documents_ << formButton(documentRow, kind.button, kind.caption, [this, &kind] { openDocuments(kind); });
        row->addWidget(documents_.last());
    }
    row->addStretch();
    addBelowGrid(documentRow);
    addAttachmentsButton();
    const struct {
        const char* name;
        const char* tip;
        QStyle::StandardPixmap picture;
        const char* mode;
    } printing[] = {{"PreviewJob", "Preview", QStyle::SP_FileDialogContentsView, "PREVIEW"},
                    {"PDFJob", "PDF", QStyle::SP_DriveFDIcon, "ACROBAT"},
                    {"PrintJob", "Print", QStyle::SP_FileIcon, "PRINTER"}};
    for (const auto& p : printing) {
        auto* button = new QToolButton(this);
        button->setObjectName(p.name);
        button->setToolTip(p.tip);
        button->setIcon(style()->standardIcon(p.picture));
        button->setIconSize(QSize(32, 32));
        connect(button, &QToolButton::clicked, this, [this, mode = QString(p.mode)] { printProcess(mode); });
        addToBar(button);
        needsRow(button);
        if (QString(p.mode) == "ACROBAT")
            pdf_ = button;
    }
    pdf_->setVisible(!m.ACROBAT.isEmpty());

    needsRow(saleLines()->addButton(
        "AddSale", "Add Sale Item", [this] { addSaleItem(); }, LinesAfter::Reread));
    saleLines()->needsRow(saleLines()->addButton(
        "EditSale", "Edit Sale Item", [this] { openItemForm<EDITJOBSALEITEM>(this, saleLines()); },
        LinesAfter::Reread));
    needsRow(rentalLines()->addButton(
        "AddRental", "Add Rental Item", [this] { openItemForm<ADDJOBRENTITEM>(this, rentalLines()); },
        LinesAfter::Reread));
    rentalLines()->needsRow(rentalLines()->addButton(
        "EditRental", "Edit Rental Item", [this] { openItemForm<EDITJOBRENTITEM>(this, rentalLines()); },
        LinesAfter::Reread));
    for (LineGrid* lines : {saleLines(), rentalLines()}) {
        const bool sale = lines == saleLines();
        lines->needsRow(lines->addButton(
            sale ? "DeleteSale" : "DeleteRental", sale ? "Delete Sale Item" : "Delete Rental Item",
            [this, sale] { deleteItem(sale ? SaleItems : RentalItems); }, LinesAfter::Reread));
    }

    onRowChanged([this] { followJob(); });
    quickFindBox()->clear();
    table().bottom();
    redraw();
}

QPushButton* JOBLIST::documentButton(const QString& name) const
{
    for (QPushButton* button : documents_)
        if (button->objectName() == name)
            return button;
    return nullptr;
}

void JOBLIST::followJob()
{
    const QString number = currentNumber();
    bool anyDocument = false;
    for (int i = 0; i < documents_.size(); ++i) {
        const JobDocumentKind& kind = jobDocumentKinds().at(i);
        const bool present = hasDocument() && hasJobDocument(kind, number);
        anyDocument = anyDocument || present;
        QPushButton* button = documents_.at(i);
        button->setText(present ? "*" + kind.caption : kind.caption);
        QFont font = button->font();
        font.setBold(present);
        button->setFont(font);
        // Until a kind's list is handed in, its button only shows whether the job has one.
        button->setEnabled(hasDocument() && bool(jobDocumentLists().*kind.list));
    }
    renumber_->setEnabled(hasDocument() && !anyDocument);
}

void JOBLIST::addJob()
{
    if (platform::askYesNo("Copy Existing", "Do you want to copy an existing Quotation", platform::Icon::Exclamation)) {
        openDocumentForm([this] {
            COPYQUOTETOJOB form(this);
            form.exec();
            return form.number();
        });
        return;
    }
    QString saved;
    openDocumentForm([this, &saved] {
        ADDJOB form(this);
        form.exec();
        saved = form.number();
        return saved;
    });
    // Straight on to the new job's first sale line.
    if (!saved.isEmpty() && hasDocument() && currentNumber() == saved)
        addSaleItem();
}

void JOBLIST::editJob()
{
    openDocumentForm([this] {
        EDITJOB form(this);
        form.exec();
        return form.number();
    });
}

void JOBLIST::addSaleItem()
{
    if (!hasDocument())
        return;
    openItemForm<ADDJOBSALEITEM>(this, saleLines());
    saleLines()->grid()->setFocus();
}

void JOBLIST::findJob()
{
    QString chosen;
    openDocumentForm([&] {
        FINDJOB form(this);
        form.exec();
        chosen = form.selected();
        return chosen;
    });
    if (!chosen.isEmpty() && currentNumber() != chosen)
        platform::tell("Problem", "Job/Work Order No. " + chosen.trimmed() + " has been deleted at another workstation",
                       platform::Icon::Exclamation);
}

void JOBLIST::printProcess(const QString& mode)
{
    if (!hasDocument())
        return;
    if (mode == "ACROBAT" && m.ACROBAT.isEmpty()) {
        SETACROBATPRINTER();
        if (m.ACROBAT.isEmpty()) {
            platform::tell("Problem", "No PDF printer chosen - nothing printed", platform::Icon::Exclamation);
            redraw();
            return;
        }
    }
    printDocument(printSetup("JOBLIST"), mode, this, &addWorkOrderDetails);
    redraw();
}

void JOBLIST::openDocuments(const JobDocumentKind& kind)
{
    const std::function<void()>& list = jobDocumentLists().*kind.list;
    if (!hasDocument() || !list)
        return;
    prepareJobDocuments(kind, currentNumber());
    const std::int64_t place = table().recno();
    list();
    if (place >= 1 && place <= table().recordCount())
        table().go(place);
    redraw();
}

}  // namespace jobs
