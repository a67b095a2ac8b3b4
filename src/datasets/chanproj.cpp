/*
 * Renumbers a data set in two stages: change() has writeNumber store the new number in the tables,
 * then offerMove may rename the folder and correct the workstation's list. The second stage needs
 * m.PROJECT and m.DATALOCATION to still hold the old values, so neither is updated here. Whether
 * or not the folder moves, a written number leads on to GOODBYE(), because the running program
 * still works with the old values.
 */
#include "datasets/chanproj.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/usermarker.h"
#include "datasets/boxes.h"
#include "platform/services.h"
#include "store/database.h"
#include "store/registry.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace datasets {

namespace {

// The path is taken by value because it is shortened in place; several separators at the end all
// go.
QString withoutSeparator(QString path)
{
    while (path.endsWith(u'\\') || path.endsWith(u'/'))
        path.chop(1);
    return path;
}

void warn(const QString& title, const QString& text) { platform::tell(title, text, platform::Icon::Exclamation); }

const QString CannotMove =
    QStringLiteral("Unable to change Data Location.\n\nIf you need to do this you will have to do it manually.");

// The list rows of `from` now point at `to`; false when the list could not be had alone.
bool repointList(const QString& from, const QString& to)
{
    // Set only after the commit, so a failure on the way leaves it false and offerMove puts the
    // folder back.
    bool done = false;
    FILEERR([&] {
        store::Table list = store::Table::open(localPath(m.DOCLOCATION), m.DTAFILE, store::Access::Exclusive);
        store::Transaction transaction(list);
        list.forEach([&](const store::Row& row) {
            // Stored paths are blank-padded, so the row's side is trimmed before comparing; `from`
            // must come without padding and otherwise match exactly, capitals and trailing
            // separator included.
            if (withoutTrailingBlanks(row.text("PATH")) == from)
                list.put("PATH", to);
            return true;
        });
        transaction.commit();
        done = true;
    });
    return done;
}

}  // namespace

QString projectNumber(const QString& typed)
{
    // Trailing blanks go before the replacement, or they would turn into underscores: "AB/1 2 "
    // becomes "AB_1_2" and is then padded with four blanks.
    QString number = withoutTrailingBlanks(typed);
    for (QChar& c : number)
        if (QStringLiteral(" &/\\+.").contains(c))
            c = u'_';
    return number.leftJustified(10, u' ', true);
}

CHANPROJ::CHANPROJ(QWidget* parent) : Form("CHANPROJ", "Change Database Number", parent)
{
    auto* heading = new QLabel("Change Database Number", this);
    heading->setStyleSheet("font-size: 14pt; font-weight: bold;");
    newNumber_ = new QLineEdit(m.PROJECT, this);
    newNumber_->setObjectName("NewNumber");
    newNumber_->setMaxLength(10);
    forceCapitals(newNumber_);
    auto* path = new QLineEdit(m.DATALOCATION, this);
    path->setObjectName("PathToData");
    path->setReadOnly(true);
    message_ = new QLineEdit(this);
    message_->setObjectName("Message");
    message_->setReadOnly(true);
    auto* changeButton = new QPushButton("Change Database Number", this);
    changeButton->setObjectName("Change");
    // Stops Enter from pressing this button by way of the dialog's automatic default.
    changeButton->setAutoDefault(false);
    connect(changeButton, &QPushButton::clicked, this, [this] { change(); });
    auto* quit = new QuitButton(this);

    auto* fields = new QFormLayout;
    fields->addRow("New Database Number", newNumber_);
    fields->addRow("Path To Data", path);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(changeButton);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    newNumber_->setFocus();
    // Runs once control is back in the event loop, after the focus set above; typing then replaces
    // the whole old number. With newNumber_ as its context, the call is dropped if the box is gone
    // by then.
    QTimer::singleShot(0, newNumber_, &QLineEdit::selectAll);
}

void CHANPROJ::change()
{
    const QString number = projectNumber(newNumber_->text());
    // Both sides are padded to ten characters, so a difference in trailing blanks alone does not
    // count as a new number.
    if (number == m.PROJECT.leftJustified(10, u' ', true)) {
        warn("Error", "Current and New Project Numbers are the same!");
        return;
    }
    if (!store::Database::exists(localPath(m.DATALOCATION))) {
        warn("Error", "Tarvik Database Does Not Exist");
        return;
    }
    if (!platform::askYesNo("Are You Sure", "Change Database Number", platform::Icon::Exclamation))
        return;
    message_->setText("Changing Database Number...");
    // Tables this program has open would stand in the way of the changes and of the exclusive open
    // in offerMove.
    store::tables().closeAll();
    // The folder may move: this program's marker in its Users folder must not hold it.
    releaseUserMarker();
    // On failure the form stays open and neither the move nor the end of the program follows.
    if (!writeNumber(number)) {
        warn("Problem", "Unable to change the Database Number.\n\nThe data set keeps its number "
                            + withoutTrailingBlanks(m.PROJECT) + ".");
        return;
    }
    offerMove(number);
    message_->setText("Database Number Change Completed");
    store::tables().closeAll();
    platform::tell("Quit", "Sorry - You Now Have To Exit and ReLoad Tarvik System", platform::Icon::None);
    GOODBYE();
    Form::reject();  // only reached where the end of the program is replaced
}

bool CHANPROJ::writeNumber(const QString& number)
{
    bool written = false;
    FILEERR([&] {
        const QString folder = localPath(m.DATALOCATION);
        const store::Database database = store::Database::open(folder);
        for (const QString& name : database.tables()) {
            const store::Layout layout = database.layout(name);
            const store::Field* field = layout.field("PROJECTNO");
            // Passes over tables without a character field PROJECTNO, and names the database lists
            // but for which no table exists.
            if (!field || field->type != store::FieldType::Character || !database.tableExists(name))
                continue;
            message_->setText("Changing Database Number:" + name);
            store::Table table = store::Table::open(folder, name);
            store::Transaction transaction(table);
            table.forEach([&](const store::Row&) {
                table.put("PROJECTNO", number);
                return true;
            });
            transaction.commit();
        }
        // Reached only when every table has been gone through without a failure.
        written = true;
    });
    return written;
}

void CHANPROJ::offerMove(const QString& number)
{
    const QString oldNumber = withoutTrailingBlanks(m.PROJECT);
    const QString newNumber = withoutTrailingBlanks(number);
    // Cutting off `above` leaves the last folder name. With DATALOCATION "D:\Data\TVK1001\" and
    // `above` "D:\Data\", the name is "TVK1001"; changing 1001 to 2002 proposes "D:\Data\TVK2002".
    const QString current = withoutSeparator(m.DATALOCATION);
    const QString above = MYPATHABOVE(m.DATALOCATION);
    const QString name = current.mid(above.size());
    // Only the folder's own name carries the number; the folders above it stay as they are.
    if (oldNumber.isEmpty() || !name.contains(oldNumber) || m.DATALOCATION.toUpper().contains(newNumber))
        return;
    const QString proposed = above + QString(name).replace(oldNumber, newNumber);
    // An existing target is never merged into or overwritten: without a free name and a present
    // source there is no offer.
    if (QDir(localPath(proposed)).exists() || !QDir(localPath(current)).exists())
        return;
    if (!platform::askYesNo("Change Data Location",
                            "Attempt to Change Data Location:\nFrom:" + m.DATALOCATION + "\nTo:" + proposed
                                + QDir::separator(),
                            platform::Icon::Exclamation))
        return;
    store::tables().closeAll();
    // Windows does not rename a folder that is the current directory of a process, so the program
    // first steps out of it.
    QDir::setCurrent(QDir::rootPath());
    // Another program in the data set keeps the folder where it is, even one at the main menu that
    // holds only its user marker. The exclusive hold lasts until the folder has moved, so no
    // program comes in between the test and the move.
    std::optional<store::Database> alone;
    FILEERR([&] { alone.emplace(store::Database::open(localPath(current), store::Access::Exclusive)); });
    // The order matters: the rename is tried only when the database is held alone and no other
    // marker is held. `alone` stays empty when the exclusive open failed.
    if (!alone || othersMarked(localPath(current)) || !QDir().rename(localPath(current), localPath(proposed))) {
        alone.reset();
        warn("System Problem", CannotMove);
        return;
    }
    alone.reset();
    // Checks that the database can be found under the new name; if not, the folder gets its old
    // name back.
    if (!store::Database::exists(localPath(proposed))) {
        QDir().rename(localPath(proposed), localPath(current));
        warn("Problem", CannotMove);
        return;
    }
    // The list is changed last, when the folder is in place. If that fails the rename is undone,
    // so the list and the disk agree again. `proposed` has no separator at its end, so one is
    // added for the stored path.
    if (!repointList(m.DATALOCATION, proposed + QDir::separator())) {
        QDir().rename(localPath(proposed), localPath(current));
        warn("Problem", CannotMove);
        return;
    }
    warn("Changed",
         "Data Location Changed on this workstation for Tarvik only.\nYou must check other workstations manually.");
}

}  // namespace datasets
