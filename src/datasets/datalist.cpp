/*
 * Runs the form that lists a workstation's databases, one row each with a description and a path.
 * The constructor opens the list with openList() and builds the controls if that worked; exec()
 * turns a failed opening into a rejection. The methods share the table's current row:
 * showCurrentRow() copies it into the boxes and save() writes the boxes back. setEditMode()
 * switches between browsing and editing, and select() and showCurrentRow() tell the two apart by
 * whether the grid is enabled. The choice leaves through the global m.
 */
#include "datasets/datalist.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/grid.h"
#include "datasets/boxes.h"
#include "datasets/finddata.h"
#include "datasets/newproj.h"
#include "datasets/systemupdates.h"
#include "platform/services.h"
#include "store/registry.h"
#include "store/table.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace datasets {

namespace {

const QString Alias = QStringLiteral("DTAFILES");

// Looked up by alias at each call, so it relies on openList() having opened the table.
store::Table& list() { return store::tables().get(Alias); }

// Takes off trailing blanks and nothing else: "ABC  " gives "ABC", an all-blank field gives an
// empty string, and leading blanks stay.
QString trimmedRight(const QString& text)
{
    QString result = text;
    while (result.endsWith(u' '))
        result.chop(1);
    return result;
}

// Tests the start of the text, so the padding of the field does not matter and "<NEW DATABASE> 2"
// still counts as unnamed.
bool isNewDatabase(const QString& description) { return description.startsWith(NewDatabase); }

void tellError(const QString& text) { platform::tell(QStringLiteral("Error"), text, platform::Icon::Exclamation); }

}  // namespace

store::Layout dtafilesLayout()
{
    // Seeks by description depend on this tag, and their keys are padded to the 60 characters of
    // DESC; a change of width has to be made in openList(), save() and the box as well.
    return {m.DTAFILE, {store::character("DESC", 60), store::character("PATH", 250)}, {{"DTAFILES", {"DESC"}}}};
}

PICKDATA::PICKDATA(QWidget* parent) : Form("PICKDATA", "Pick Database", parent)
{
    // Without a list no widget is made and the pointers stay null, so exec() must not show the
    // form.
    opened_ = openList();
    if (opened_)
        build();
}

PICKDATA::~PICKDATA()
{
    // The tables go first, then the container that the list belongs to.
    store::tables().closeAll();
    container_.reset();
}

int PICKDATA::exec()
{
    if (!opened_) {
        // A location left from an earlier choice would otherwise pass for an answer.
        m.DATALOCATION.clear();
        return Rejected;
    }
    return Form::exec();
}

bool PICKDATA::openList()
{
    const QString folder = m.DOCLOCATION;
    const QString local = localPath(folder);
    // The outcome of making the folder is not looked at here; the second test for its existence
    // decides.
    if (!QDir(local).exists())
        FILEERR([&] { QDir().mkpath(local); });
    if (!QDir(local).exists()) {
        const QString text =
            m.DOCDEFAULT ? QStringLiteral("Unable to use the default location for creating list of Databases.\n"
                                          "Try specifying one on the command line e.g. -PS:\\APPS\\TARVIK\\")
                         : QStringLiteral("Unable to use the location specified as a parameter on the command line\n"
                                          "for creating list of Databases.");
        platform::tell("Folder : " + folder + " Does not exist.", text, platform::Icon::None);
        GOODBYE();
        return false;
    }

    if (!store::Database::exists(local, m.DTAFILE))
        FILEERR([&] { store::Database::create(local, store::Access::Shared, m.DTAFILE); });

    // The assignment happens inside the guarded call, so a failed opening leaves container_ empty,
    // and that is what the next test looks for.
    FILEERR([&] { container_ = store::Database::open(local, store::Access::Shared, m.DTAFILE); });
    if (!container_) {
        platform::tell("File: " + folder + m.DTAFILE + ".dbc is Not Available.",
                       QStringLiteral("Unable to Access the list of Databases.\nIt seems to be locked!"),
                       platform::Icon::None);
        GOODBYE();
        return false;
    }
    // A list written before it had a container of its own is taken into it with its rows.
    FILEERR([&] {
        // Three cases: no table, so an empty one is made; a table outside the container, so it is
        // adopted; a table already inside, so nothing is done.
        if (!container_->tableExists(m.DTAFILE))
            container_->addTable(dtafilesLayout());
        else if (!container_->contains(m.DTAFILE))
            container_->adoptTable(m.DTAFILE);
    });

    // Only a workstation that has the list alone packs it.
    FILEERR([&] {
        // The exclusive table is local to this block, so it is gone before the list is opened
        // again below under its alias.
        store::Table alone = store::Table::open(local, m.DTAFILE, store::Access::Exclusive);
        alone.pack();
        alone.addTag({"DTAFILES", {"DESC"}});
    });

    store::Table& table = store::tables().open(local, m.DTAFILE, Alias);
    table.setOrder("DTAFILES");
    table.top();
    // Starts on the database used last. The key is padded, or cut, to the 60 characters of DESC to
    // match the tag chosen just above; if that row is gone the list starts at its top.
    if (!m.LASTPROJECT.isEmpty() && !table.seek(m.LASTPROJECT.leftJustified(60, u' ', true)))
        table.top();
    return true;
}

void PICKDATA::build()
{
    auto* heading = new QLabel("Databases Available from This Workstation", this);
    heading->setObjectName("Heading");
    auto* product = new QLabel(m.SYSTEMNAME, this);
    product->setObjectName("SystemName");
    product->setStyleSheet("font-size: 24pt; font-weight: bold;");
    auto* version = new QLabel(trimmedRight(m.VERSION) + ' ' + m.SUBVER + '\n' + QSysInfo::prettyProductName(), this);
    version->setObjectName("Version");

    grid_ = new Grid(list(), {{"DESC", "Description", 360}}, this);
    grid_->setObjectName("List");
    grid_->horizontalHeader()->setStretchLastSection(true);
    // showCurrentRow() reads the table's own position and gets no row number, so it relies on the
    // grid having moved the table by then.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrentRow(); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { select(); });

    desc_ = new QLineEdit(this);
    desc_->setObjectName("Desc");
    // The limits of the two boxes, 60 here and 250 for the path, are the widths of DESC and PATH.
    desc_->setMaxLength(60);
    forceCapitals(desc_);
    auto* path = new LeavingBox(this);
    // Set through the LeavingBox pointer, because dataPath_ keeps the box as a plain QLineEdit,
    // which has no such member.
    path->left = [this] { finishPath(); };
    dataPath_ = path;
    dataPath_->setObjectName("DataPath");
    dataPath_->setMaxLength(250);
    getDataPath_ = new QToolButton(this);
    getDataPath_->setObjectName("GetDataPath");
    getDataPath_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(getDataPath_, &QToolButton::clicked, this, [this] { pickPath(); });

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(accessKeys(caption), this);
        b->setObjectName(name);
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Return in a box
        // would then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    select_ = button("Select", "\\<Select Database");
    add_ = button("Add", "\\<Add");
    edit_ = button("Edit", "\\<Edit");
    save_ = button("Save", "\\<Save");
    abort_ = button("Abort", "\\<Abandon Changes");
    delete_ = button("Delete", "\\<Delete");
    find_ = button("Find", "\\<Find");
    systemUpdates_ = button("SystemUpdates", "System Updates");
    auto* quit = new QuitButton(this);

    connect(select_, &QPushButton::clicked, this, [this] { select(); });
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    // Edits the current row in place; nothing reaches the table before save().
    connect(edit_, &QPushButton::clicked, this, [this] {
        setEditMode(true);
        desc_->setFocus();
    });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(abort_, &QPushButton::clicked, this, [this] { abandon(); });
    connect(delete_, &QPushButton::clicked, this, [this] { remove(); });
    // The form opened here may change the list or the table's position, so grid and boxes are read
    // again afterwards. Find does the same.
    connect(systemUpdates_, &QPushButton::clicked, this, [this] {
        SYSTEMUPDATES(this).exec();
        refreshList();
    });
    connect(find_, &QPushButton::clicked, this, [this] {
        FINDDATA(this).exec();
        refreshList();
    });

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel("Description", this), 0, 0);
    boxes->addWidget(desc_, 0, 1, 1, 2);
    boxes->addWidget(new QLabel("Data Path", this), 1, 0);
    boxes->addWidget(dataPath_, 1, 1);
    boxes->addWidget(getDataPath_, 1, 2);

    auto* buttons = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(select_), static_cast<QWidget*>(add_), static_cast<QWidget*>(edit_),
                       static_cast<QWidget*>(save_), static_cast<QWidget*>(abort_), static_cast<QWidget*>(delete_),
                       static_cast<QWidget*>(find_), static_cast<QWidget*>(systemUpdates_)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(quit, 0, Qt::AlignHCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(product);
    top->addStretch();
    top->addWidget(new QLabel("Version", this), 0, Qt::AlignTop);
    top->addWidget(version);

    auto* left = new QVBoxLayout;
    left->addWidget(heading);
    left->addWidget(grid_, 1);
    left->addLayout(boxes);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    resize(720, 460);

    // Has to come before refreshList(), which sets the state of Select for the first row shown.
    setEditMode(false);
    refreshList();
}

// The grid is refreshed before the boxes, so that they show the row it settles on.
void PICKDATA::refreshList()
{
    grid_->refresh();
    grid_->setFocus();
    showCurrentRow();
}

void PICKDATA::showCurrentRow()
{
    const store::Table& table = list();
    desc_->setText(trimmedRight(table.text("DESC")));
    dataPath_->setText(trimmedRight(table.text("PATH")));
    // A disabled grid means that a row is being edited, and Select must then stay disabled.
    if (!grid_->isEnabled())
        return;
    // An empty list or a row without a path gives nothing to select.
    select_->setEnabled(!table.eof() && !dataPath_->text().trimmed().isEmpty());
}

// Going back to browsing enables Select whatever the row holds. Callers therefore follow
// setEditMode(false) with refreshList(), through which showCurrentRow() disables it again for an
// empty list or a blank path.
void PICKDATA::setEditMode(bool editing)
{
    for (QWidget* w : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(add_), static_cast<QWidget*>(edit_),
                       static_cast<QWidget*>(select_), static_cast<QWidget*>(delete_)})
        w->setEnabled(!editing);
    find_->setEnabled(!editing);
    desc_->setEnabled(editing);
    dataPath_->setEnabled(editing);
    save_->setVisible(editing);
    abort_->setVisible(editing);
    getDataPath_->setVisible(editing);
}

void PICKDATA::select()
{
    // The button is not the only way in: a double-click on the grid calls this too.
    if (!grid_->isEnabled())
        return;
    const QString folder = trimmedRight(dataPath_->text());
    const QString local = localPath(folder);
    // A row may name a folder that does not exist yet; it is made on first use.
    if (!folder.trimmed().isEmpty() && !QDir(local).exists())
        FILEERR([&] { QDir().mkpath(local); });
    // Blank is tested by itself because a QDir with an empty path stands for the current
    // directory, which exists.
    if (folder.trimmed().isEmpty() || !QDir(local).exists()) {
        tellError(QStringLiteral("System Problem - Unable to Access/Create Folder"));
        return;
    }
    // Goes out as written in the list, not in its localPath() form, so whoever uses it has to
    // convert it, as EDITPROJ does.
    m.DATALOCATION = folder;
    m.PROJTITLE = desc_->text();
    m.LASTPROJECT = desc_->text();
    accept();
}

void PICKDATA::add()
{
    // Cleared first, so that an answer left from an earlier call is not taken for this one.
    m.OPTION = 0;
    if (m.BASE_PATH.isEmpty())
        m.OPTION = 1;
    else
        NEWPROJ(this).exec();
    if (m.OPTION != 2) {
        refreshList();
        return;
    }
    store::Table& table = list();
    // A placeholder row left by an earlier entry is taken up again, so a second one is not added.
    // The row is in the table before anything has been typed.
    if (!table.seek(NewDatabase)) {
        table.append();
        table.put("DESC", NewDatabase);
    }
    grid_->refresh();
    showCurrentRow();
    setEditMode(true);
    desc_->setFocus();
}

void PICKDATA::save()
{
    const QString description = desc_->text();
    const QString path = dataPath_->text();
    if (isNewDatabase(description)) {
        tellError(QStringLiteral("You must change the description to something more meaningful!"));
        desc_->setFocus();
        return;
    }
    // Compared trimmed and in capitals, so " a:\data" is caught as "A:".
    const QString drive = path.trimmed().left(2).toUpper();
    if (drive == "A:" || drive == "B:") {
        platform::tell(QStringLiteral("Problem"),
                       m.SYSTEMNAME
                           + " will not allow a Database to be created on either an A: or B: drive\n\n"
                             "This is because it will be too slow, and very limited in size\n\n"
                             "Select another location and retry",
                       platform::Icon::Exclamation);
        return;
    }
    store::Table& table = list();
    // The search for a duplicate moves the table, so the row is remembered and gone back to before
    // anything is written or refused.
    const std::int64_t row = table.recno();
    // An unchanged description is not sought, since it would find its own row and be refused as
    // taken. Trailing blanks are ignored on both sides because the field comes back padded.
    if (trimmedRight(description) != trimmedRight(table.text("DESC"))) {
        const bool taken = table.seek(description.leftJustified(60, u' ', true));
        table.go(row);
        if (taken) {
            tellError(QStringLiteral("Sorry a Database with this description Already Exists"));
            desc_->setFocus();
            return;
        }
        table.gather({{"DESC", description}, {"PATH", path}});
    } else {
        table.put("PATH", path);
    }
    setEditMode(false);
    refreshList();
}

void PICKDATA::abandon()
{
    if (isNewDatabase(desc_->text())) {
        tellError(QStringLiteral("You must change the project description to something more meaningful."));
        desc_->setFocus();
        return;
    }
    // Typed text has not reached the table, so giving up means no more than reading the row back
    // into the boxes.
    setEditMode(false);
    refreshList();
}

void PICKDATA::remove()
{
    if (platform::askYesNo(QStringLiteral("Delete DataLocation"), QStringLiteral("Are You Sure"))) {
        store::Table& table = list();
        // With an empty list there is no row to delete, and a Yes changes nothing.
        if (!table.eof())
            removeKeepingNeighbour(table);
    }
    refreshList();
}

// Completes a typed folder: "D:\JOBS" becomes "D:\JOBS\" where the separator is a backslash. An
// empty path, a bare "D:" and a path already ended stay as they are.
void PICKDATA::finishPath()
{
    const QString text = trimmedRight(dataPath_->text());
    if (text.isEmpty() || text.endsWith(u':') || text.endsWith(u'\\') || text.endsWith(u'/'))
        return;
    dataPath_->setText(text + QDir::separator());
}

void PICKDATA::pickPath()
{
    const QString chosen =
        MYGETDIR(dataPath_->text(), QStringLiteral("Select Data Location"), QStringLiteral("Select Folder"));
    // A blank answer keeps the path already in the box.
    if (!chosen.trimmed().isEmpty())
        dataPath_->setText(chosen.trimmed());
}

void PICKDATA::reject()
{
    // A No returns before the base class is reached, so the form stays open and m.DATALOCATION is
    // untouched.
    if (!platform::askYesNo(QStringLiteral("Leave Now"), "Exit " + m.SYSTEMNAME))
        return;
    m.DATALOCATION.clear();
    Form::reject();
}

}  // namespace datasets
