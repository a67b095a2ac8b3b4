/*
 * Takes a data set into use: its identity row comes from TVKPJ, its settings from TVKPM, and both
 * end up in m. MENUPROJ opens the two tables, shows the row and, when there is one, selects it by
 * itself; otherwise save() creates the row and the missing settings. select() leaves the loading
 * to RELOAD_PROJECT(), while reject() loads a smaller part if the user agrees. The tables stay
 * open until done(), so everything that reads them must run before the form closes.
 */
#include "shell/project.h"

#include "common/datebox.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/params.h"
#include "common/text.h"
#include "common/usermarker.h"
#include "datasets/boxes.h"
#include "datasets/chanproj.h"
#include "platform/services.h"
#include "shell/main_loop.h"
#include "store/registry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString PressSelect = QStringLiteral("Click 'Select Database' to continue, or 'Edit Database' to set Defaults ");
const QString CompleteDetails =
    QStringLiteral("Complete Database No. & Title - Then Click on 'Save Database Details' to Save.");

QString dataFolder() { return localPath(m.DATALOCATION); }

const QStringList ProjectTables{QStringLiteral("TVKPJ"), QStringLiteral("TVKPM")};

// Needs TVKPM open. A count below 1 is taken as not set and becomes 3, so 0 gives 3 and 2 stays 2.
int copyCount(const QString& designator)
{
    const int copies = numberIn(GETDESCBYREF(designator, QStringLiteral("CO")));
    return copies < 1 ? 3 : copies;
}

// The last folder of the path, without its separator.
QString folderName(const QString& path)
{
    QString folder = path;
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    // lastIndexOf() gives -1 for a separator that does not occur, so a bare name is returned
    // whole. "C:/DATA/ABC/" gives "ABC".
    const qsizetype cut = std::max(folder.lastIndexOf(u'\\'), folder.lastIndexOf(u'/'));
    return folder.mid(cut + 1);
}

void error(const QString& text) { platform::tell(QStringLiteral("Error"), text, platform::Icon::Exclamation); }

}  // namespace

void loadInhibitDays()
{
    // Fixed days win without a look at the table, so TVKPM matters only when m.FIXDAYS is empty.
    if (!m.FIXDAYS.isEmpty()) {
        m.INHIBITDAYS = m.FIXDAYS;
        return;
    }
    const QString days = GETDESCBYREF(QStringLiteral("0"), QStringLiteral("-2"));
    m.INHIBITDAYS = days.trimmed().isEmpty() ? QStringLiteral("SAT,SUN,") : days;
}

void loadDateOrder()
{
    const bool us = GETDESCBYREF(QStringLiteral("0"), QStringLiteral("DT")).startsWith(QStringLiteral("US"));
    setDateOrder(us ? DateOrder::MonthFirst : DateOrder::DayFirst);
}

bool backUpOverdue(const QString& lastBackUp, const QDate& today)
{
    const std::optional<QDate> last = readDate(lastBackUp.trimmed());
    // The comparison is strict: with today the 15th the limit is the 8th, so a back-up of the 8th
    // is still in time and one of the 7th is overdue.
    return !last || !last->isValid() || *last < today.addDays(-7);
}

bool RELOAD_PROJECT()
{
    {
        // The block ends this object's life before TVKPM is opened. If the caller already had
        // TVKPJ open, as MENUPROJ does, it stays open.
        const TablesOpenedHere projectTable({QStringLiteral("TVKPJ")}, dataFolder());
        const store::Table& project = store::tables().get(QStringLiteral("TVKPJ"));
        m.PROJECT = project.text(QStringLiteral("PROJECTNO"));
        m.PROJTITLE = withoutTrailingBlanks(project.text(QStringLiteral("PROJTITLE")));
    }

    // Must outlive all the GET calls below and the WARNBACK form, which expects TVKPM open.
    const TablesOpenedHere parameters({QStringLiteral("TVKPM")}, dataFolder());
    const QDate today = platform::services().clock->today();
    loadInhibitDays();
    m.BACKUPWARNING = GETFLAGBYREF(QStringLiteral("0"), QStringLiteral("BK"));
    const int sage = numberIn(GETDESCBYREF(QStringLiteral("0"), QStringLiteral("SV")));
    // 0 stands for no version set, and 12 is used then.
    m.SAGEVERSION = sage == 0 ? 12 : sage;
    const QString month = GETPARAMTEXT1BYREF(QStringLiteral("0"), QStringLiteral("SV"));
    m.YEAREND = YEAREND_DATE(month.trimmed().isEmpty() ? QStringLiteral("09") : month, today);
    loadDateOrder();
    // Read in the order just set: a "US" data set keeps its back-up date month first.
    if (m.BACKUPWARNING && backUpOverdue(GETDESCBYREF(QStringLiteral("0"), QStringLiteral("BK")), today)
        && shellForms().WARNBACK)
        shellForms().WARNBACK();
    m.COPIESNONSIMPLELAYOUT = copyCount(QStringLiteral("1"));
    m.COPIESSIMPLELAYOUT = copyCount(QStringLiteral("2"));
    m.PAYMENTCOPIES = m.VARIATIONCOPIES = copyCount(QStringLiteral("3"));
    return true;
}

// --- the form --------------------------------------------------------------------------------------

MENUPROJ::MENUPROJ(QWidget* parent) : Form(QStringLiteral("MENUPROJ"), QStringLiteral("Select Database"), parent)
{
    // Done before any widget exists because activate(), at the end of the constructor, reads
    // TVKPJ.
    openedHere_.openTables(ProjectTables, dataFolder());

    auto* heading = new QLabel(QStringLiteral("Database Selection Menu"), this);
    heading->setObjectName(QStringLiteral("Heading"));
    heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    message_ = new QLineEdit(this);
    message_->setObjectName(QStringLiteral("Message"));
    message_->setReadOnly(true);
    message_->setFocusPolicy(Qt::NoFocus);
    message_->setStyleSheet(QStringLiteral("color: red;"));

    number_ = new datasets::LeavingBox(this);
    number_->setObjectName(QStringLiteral("ProjectNo"));
    number_->setMaxLength(10);
    forceCapitals(number_);
    // save() puts the number through the same function, so the box shows the form in which it will
    // be stored.
    number_->left = [this] { number_->setText(datasets::projectNumber(number_->text())); };
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("ProjTitle"));
    title_->setMaxLength(80);
    forceCapitals(title_);

    save_ = formButton(this, QStringLiteral("Add"), QStringLiteral("\\<Save Database Details"), [this] { save(); });
    edit_ = formButton(this, QStringLiteral("Edit"), QStringLiteral("\\<Edit Database Details"), [this] { edit(); });
    select_ = formButton(this, QStringLiteral("SelectBtn"), QStringLiteral("\\<Select Database"), [this] { select(); });
    auto* quit = new QuitButton(this);
    // Never shown: it serves as the flag by which reject() knows that save() or edit() has run.
    modified_ = new QCheckBox(QStringLiteral("Modified"), this);
    modified_->setObjectName(QStringLiteral("Modified"));
    modified_->setEnabled(false);
    modified_->hide();

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Database"), number_);
    fields->addRow(QStringLiteral("Title"), title_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(edit_);
    buttons->addWidget(select_);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(message_);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(640);

    activate();
}

void MENUPROJ::done(int result)
{
    // Accepting and rejecting a dialog both pass through done(), so the tables are closed here
    // whichever way the form ends.
    openedHere_.closeTables();
    Form::done(result);
}

void MENUPROJ::activate()
{
    // The details form may have closed them.
    openedHere_.openTables(ProjectTables, dataFolder());
    store::Table& project = store::tables().get(QStringLiteral("TVKPJ"));
    project.setOrder(QStringLiteral("TVKPJ"));
    // edit() puts m.PROJECT back before it comes here, so while no data set is taken the row is
    // found by top(), even if its number was changed.
    if (m.PROJECT.isEmpty())
        project.top();
    else
        project.seek(m.PROJECT);
    number_->setText(project.text(QStringLiteral("PROJECTNO")));
    title_->setText(withoutTrailingBlanks(project.text(QStringLiteral("PROJTITLE"))));

    if (!number_->text().trimmed().isEmpty()) {
        showRecordPresent();
        holdUserMarker(m.DATALOCATION);  // failures leave this run without a marker, silently
        // Pressed for the user once the form is on screen: the row is taken without input.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                select();
        });
        return;
    }
    message_->setText(CompleteDetails);
    // The folder's name is the proposed number: for a folder ending in "abc", "ABC" is handed to
    // projectNumber().
    number_->setText(datasets::projectNumber(folderName(m.DATALOCATION).toUpper()));
    if (title_->text().isEmpty())
        title_->setText(m.PROJTITLE.toUpper());
    number_->setEnabled(true);
    title_->setEnabled(true);
    save_->show();
    save_->setEnabled(true);
    edit_->hide();
    select_->hide();
    number_->setFocus();
}

void MENUPROJ::showRecordPresent()
{
    message_->setText(PressSelect);
    number_->setEnabled(false);
    title_->setEnabled(false);
    save_->hide();
    edit_->show();
    select_->show();
    select_->setEnabled(true);
    // edit() calls EDITPROJ without testing it, so this condition is what keeps an empty hook from
    // being called.
    edit_->setEnabled(m.USERID != u"U" && bool(shellForms().EDITPROJ));
    select_->setFocus();
}

void MENUPROJ::save()
{
    const QString number = datasets::projectNumber(number_->text());
    number_->setText(number);
    if (number.trimmed().isEmpty()) {
        error(QStringLiteral("Database Must Be Entered"));
        return;
    }
    store::Table& project = store::tables().get(QStringLiteral("TVKPJ"));
    project.setOrder(QStringLiteral("TVKPJ"));
    // The refusal comes before anything is written, so a duplicate number changes neither table.
    if (project.seek(number)) {
        error(QStringLiteral("Database Already Exists"));
        return;
    }

    // Default rows are copied whole, with their own number and title; the two put() calls below
    // then overwrite those fields in the current row.
    const QString defaults = localPath(m.WHEREAMI + QStringLiteral("DEFAULTS"));
    if (store::tableExists(defaults, QStringLiteral("TVKPJ"))) {
        store::Table given = store::Table::open(defaults, QStringLiteral("TVKPJ"));
        given.forEach([&](const store::Row&) {
            project.append(given.scatter());
            return true;
        });
    }
    // Relies on the failed seek having left the table at its end: an appended default row moves it
    // off the end, so still being there means nothing was copied.
    if (project.eof())  // no defaults, or none in them
        project.append();
    project.put(QStringLiteral("PROJECTNO"), number);
    project.put(QStringLiteral("PROJTITLE"), title_->text());
    m.PROJECT = number;

    store::Table& parameters = store::tables().get(QStringLiteral("TVKPM"));
    parameters.setOrder(QStringLiteral("TVKPM"));
    // The key is DESIGNATOR followed by CODE, here "0" and "BK". Rows that exist already keep
    // their values.
    if (!parameters.seek(QStringLiteral("0BK")))
        parameters.append({{QStringLiteral("DESIGNATOR"), QStringLiteral("0")},
                           {QStringLiteral("CODE"), QStringLiteral("BK")},
                           {QStringLiteral("FLAG"), m.BACKUPWARNING}});
    // "UK" does not begin with "US", so loadDateOrder() sets day first for a new data set.
    if (!parameters.seek(QStringLiteral("0DT")))
        parameters.append({{QStringLiteral("DESIGNATOR"), QStringLiteral("0")},
                           {QStringLiteral("CODE"), QStringLiteral("DT")},
                           {QStringLiteral("DESCRIP"), QStringLiteral("UK")}});

    showRecordPresent();
    modified_->setChecked(true);
}

void MENUPROJ::edit()
{
    const QString previous = m.PROJECT;
    // The details form is given the number of the current row through m.PROJECT. The earlier value
    // goes back afterwards, because an edit alone does not take the data set.
    m.PROJECT = store::tables().get(QStringLiteral("TVKPJ")).text(QStringLiteral("PROJECTNO"));
    shellForms().EDITPROJ();
    m.PROJECT = previous;
    // Set whether or not anything was changed in the details form, so leaving by Quit asks its
    // question.
    modified_->setChecked(true);
    activate();
}

void MENUPROJ::select()
{
    const store::Table& project = store::tables().get(QStringLiteral("TVKPJ"));
    if (project.text(QStringLiteral("PROJECTNO")).trimmed().isEmpty()) {
        platform::tell(QStringLiteral("Select a Database"),
                       QStringLiteral("Sorry, You Must have a Database to go further"), platform::Icon::Exclamation);
        return;
    }
    // Must come before accept(), whose done() closes the tables. RELOAD_PROJECT() finds them open
    // and leaves them so.
    RELOAD_PROJECT();
    accept();
}

void MENUPROJ::reject()
{
    // The question also comes up when nothing was modified but no data set is taken yet. Answering
    // no leaves m as it is.
    if (modified_->isChecked() || m.PROJECT.isEmpty()) {
        if (platform::askYesNo(QStringLiteral("Modified Details"),
                               QStringLiteral("You May Have Modified The Database Details.") + m.CRLF
                                   + QStringLiteral("Do you want to apply them from Now"),
                               platform::Icon::Exclamation)) {
            const store::Table& project = store::tables().get(QStringLiteral("TVKPJ"));
            const QString number = project.text(QStringLiteral("PROJECTNO"));
            // A number of blanks becomes an empty string, the value by which callers see that no
            // data set was taken.
            m.PROJECT = number.trimmed().isEmpty() ? QString() : number;
            m.PROJTITLE =
                m.PROJECT.isEmpty() ? QString() : withoutTrailingBlanks(project.text(QStringLiteral("PROJTITLE")));
            // Less than RELOAD_PROJECT() does: the year end, accounts version and copy counts are
            // left alone, and no back-up warning is opened.
            loadInhibitDays();
            loadDateOrder();
            m.BACKUPWARNING = GETFLAGBYREF(QStringLiteral("0"), QStringLiteral("BK"));
        }
    }
    Form::reject();
}
