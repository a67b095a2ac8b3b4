/*
 * Shows the employee list beside the current employee's role history, and adds, edits and deletes
 * both. Opening the list opens TVKEMPL and TVKROLES and makes an empty work table TMPROLES, which
 * rebuildRoles fills for the employee TVKEMPL stands on. The history grid reads TMPROLES, while
 * role changes are made in TVKROLES, found by employee code and start date. The forms take their
 * starting values from the current rows of these tables, so the tables must be open and on the
 * right row before a form is constructed.
 */
#include "reference/employees.h"
#include "common/opentables.h"

#include "common/datebox.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/services.h"
#include "reference/history.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The initials at four characters, so that a date key appended to them begins at the same place
// however short the initials are.
QString initialsKey(const QString& code) { return fieldKey(code, 4); }

// Called in the constructor's base-class arguments, so the tables are open before ListForm and the
// constructor body use them.
store::Table& openEmployeeTables()
{
    store::tables().open(m.DATALOCATION, "TVKROLES").setOrder("TVKROLES1");
    // The history's work table is the list's own, whoever left one.
    store::tables().close("TMPROLES");
    // The table has to exist before the exclusive open below; it stays empty until rebuildRoles
    // fills it.
    makeTMPROLES();
    store::tables().open(m.TEMPDIR, "TMPROLES", {}, store::Access::Exclusive).setOrder("TMPROLES");
    store::Table& employees = store::tables().open(m.DATALOCATION, "TVKEMPL");
    employees.setOrder("TVKEMPL1");
    employees.top();
    return employees;
}

// Takes the employee from the row TVKEMPL stands on at the moment of the call, so the list must
// have moved before this runs.
void rebuildRoles()
{
    refreshDatedHistory(opened("TVKROLES"), "TVKROLES1", "EMPLNO", initialsKey(opened("TVKEMPL").text("CODE")),
                        opened("TMPROLES"));
}

}  // namespace

void makeTMPROLES() { makeHistoryTable("TVKROLES", "TMPROLES", {"EMPLNO", "STARTDT", "ROLE"}); }

EMPLOYEES::EMPLOYEES(QWidget* parent)
    : ListForm("EMPLOYEES", "Employees", "Employees", openEmployeeTables(),
               {{"CODE", "Inits", 60}, {"EMPLNAME", "Name", 240, true}}, parent)
{
    roles_ = addLines("History", "Role History", opened("TMPROLES"),
                      {{"STARTDT", "Start", 90}, {"ENDDT", "End", 90}, {"ROLE", "Role", 220}}, &rebuildRoles);

    // The redraw follows the action whether the dialog saved or was cancelled, so the history
    // cannot lag behind TVKROLES. The focus then goes to the history, where the user was working.
    auto roleAction = [this](const std::function<void()>& action) {
        action();
        redraw();
        history()->setFocus();
    };
    // Adding needs no current row, so an empty list can get its first employee.
    addButton("Add", "\\<Add", [this] { openChild<ADDEMPLOYEE>(); });
    addButton("EditEmployee", "\\<Edit Employee", [this] { openChild<EDITEMPLOYEE>(); });
    // Actions on the current employee are not offered while there is none.
    needsRow(addButton("DeleteEmployee", "\\<Delete Employee", [this] { deleteEmployee(); }));
    // exec() returns only when the dialog is closed, so the redraw in roleAction already sees the
    // saved role.
    needsRow(addButton("AddRole", "Add Role", [roleAction, this] { roleAction([this] { ADDROLE(this).exec(); }); }));
    needsRow(addButton("EditRole", "Edit Role", [roleAction, this] { roleAction([this] { EDITROLE(this).exec(); }); }));
    needsRow(addButton("DeleteRole", "Delete Role", [roleAction, this] { roleAction([this] { deleteRole(); }); }));
    redraw();
}

// The counterpart of openEmployeeTables: the same three tables are closed by name.
EMPLOYEES::~EMPLOYEES()
{
    for (const char* name : {"TVKEMPL", "TVKROLES", "TMPROLES"})
        store::tables().close(name);
}

Grid* EMPLOYEES::history() const { return roles_->grid(); }

void EMPLOYEES::redrawAll() { redraw(); }

void EMPLOYEES::deleteEmployee()
{
    store::Table& employees = table();
    if (employees.eof())
        return;
    // Read before anything is removed, because the question and the search for roles both need it.
    const QString code = employees.text("CODE");
    if (platform::askYesNo("Are You Sure", "Delete EMPLNO [" + code + "]", platform::Icon::Exclamation)) {
        store::Table& roles = opened("TVKROLES");
        {
            store::Transaction transaction(roles);
            // The code is only the front part of the key, so each seek finds one of the employee's
            // remaining roles until none is left. Three roles take four seeks, the last of which
            // fails.
            while (roles.seek(code))
                roles.remove();
            transaction.commit();
        }
        removeKeepingNeighbour(employees);
    }
    redraw();
}

// The current history row only tells which role is meant; the row removed is the one in TVKROLES.
// TMPROLES catches up in the redraw that roleAction makes afterwards. A role that is no longer
// stored is passed over silently.
void EMPLOYEES::deleteRole()
{
    store::Table& history = opened("TMPROLES");
    if (history.eof())
        return;
    store::Table& roles = opened("TVKROLES");
    if (roles.seek(history.text("EMPLNO") + store::dateKey(history.date("STARTDT"))))
        roles.remove();
}

// Builds both forms. The boxes are filled from the current employee when adding too, so a new
// employee starts as a copy to be overtyped or cleared.
EmployeeForm::EmployeeForm(bool adding, QWidget* parent)
    : EditForm(adding ? FormMode::Adding : FormMode::Editing, adding ? "ADDEMPLOYEE" : "EDITEMPLOYEE",
               adding ? "Add Employee" : "Edit Employee", adding ? "Add Employee" : "Edit Employee",
               adding ? "\\<Save New Employee & Stop" : "\\<Save Changes", parent),
      comments_(new QPlainTextEdit(this))
{
    code_ = adding ? addMasked("Inits", "Inits", ".{0,4}") : addFixed("Inits", "Inits");
    if (adding) {
        code_->setMaxLength(4);
        forceCapitals(code_);
    } else {
        // The initials are the key by which save() finds the row, and the roles carry them as
        // EMPLNO, so they stay fixed once stored.
        code_->setEnabled(false);
    }
    bind("CODE", code_);
    bind("EMPLNAME", addText("FullName", "Full Name", 30));
    bind("TELNO", addText("Telephone", "Telephone", 30));
    QLineEdit* email = adding ? addMasked("Email", "Email", ".{0,50}") : addText("Email", "Email", 50);
    email->setMaxLength(50);
    email->setMaximumWidth(QWIDGETSIZE_MAX);
    bind("EMAIL", email);
    bind("MOBNO", addText("MobNo", "Mob No.", 30));

    comments_->setObjectName("Comments");
    comments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the comments.
    comments_->setTabChangesFocus(true);
    bind("COMMENTS", comments_);
    auto* spell = new QToolButton(this);
    spell->setObjectName("SpellCheckComments");
    spell->setToolTip("Spell Check");
    spell->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(spell, &QToolButton::clicked, this, &EmployeeForm::checkSpelling);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(comments_);
    layout->addWidget(spell, 0, Qt::AlignTop);
    addRow("", row);

    if (adding) {
        addSaveAndContinue("\\<Save New Employee & Add More", "SaveMore", [this] { clearAll(); });
        addButton("ClearAll", "\\<Clear All", [this] { clearAll(); });
    }

    // Comes after the last bind, since only boxes already bound can receive a value.
    fill(opened("TVKEMPL"));
    (adding ? code_ : findChild<QLineEdit*>("FullName"))->setFocus();
}

void EmployeeForm::clearAll()
{
    // findChildren also reaches boxes nested in row widgets. The comments are no QLineEdit and are
    // cleared separately.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!box->isReadOnly())
            box->clear();
    comments_->clear();
    code_->setFocus();
}

void EmployeeForm::checkSpelling()
{
    m.CCAPTION = "Checking Spelling in 'Comments'";
    const platform::SpellResult result = platform::services().spell->check(comments_->toPlainText(), m.CCAPTION);
    // A check that was broken off, or that changed nothing, leaves the box alone; setPlainText
    // would also throw away its undo history.
    if (result.endedNormally && result.text != comments_->toPlainText()) {
        comments_->setPlainText(result.text);
        comments_->setFocus();
    }
}

bool EmployeeForm::save()
{
    // Only a new employee can lack initials here, as an edit shows them fixed.
    if (adding() && !required(code_, "Sorry - You need to complete the initials to save a new employee", "Error"))
        return false;
    store::Table& employees = opened("TVKEMPL");
    employees.setOrder("TVKEMPL1");
    if (keyedSave({employees, initialsKey(code_->text()), values({"CODE"}), {{"CODE", code_->text()}}},
                  {"Sorry - Initials Already exist", "Sorry - Employee Seems to have been Deleted"}))
        return true;
    // After a refusal the table is put on its first row in initials order, wherever the lookup
    // left it.
    employees.top();
    return false;
}

// The employee is noted once, on opening, so save() writes for that employee even if TVKEMPL has
// moved since.
RoleForm::RoleForm(bool adding, QWidget* parent)
    : EditForm(adding ? "ADDROLE" : "EDITROLE", adding ? "Add Employee Role" : "Edit Role",
               adding ? "Add Employee Role" : "Edit Role", "\\<Save", parent),
      adding_(adding), employee_(initialsKey(opened("TVKEMPL").text("CODE")))
{
    role_ = addMasked("Role", "Role", ".{0,30}");
    role_->setMaxLength(30);
    role_->setMaximumWidth(QWIDGETSIZE_MAX);
    forceCapitals(role_);
    start_ = addDate("Start", "Start");

    const store::Table& history = opened("TMPROLES");
    // Both forms begin with the role name of the current history row; a new role differs in
    // starting today.
    role_->setText(withoutTrailingBlanks(history.text("ROLE")));
    if (adding) {
        start_->setDate(platform::services().clock->today());
    } else {
        start_->setDate(history.date("STARTDT"));
        // Made for an edit only. save() reads the old start date back from this box, so it is
        // disabled to keep that date as stored.
        wasStart_ = new DateBox(this);
        wasStart_->setObjectName("WasStartDt");
        wasStart_->setDate(history.date("STARTDT"));
        wasStart_->setEnabled(false);
        addRow("", wasStart_);
    }
    role_->setFocus();
}

bool RoleForm::save()
{
    store::Table& roles = opened("TVKROLES");
    const QDate start = start_->date();
    const QDate was = wasStart_ ? wasStart_->date() : QDate();
    QString problem;
    store::Values row;
    {
        store::Transaction transaction(roles);
        // An edit that keeps its date skips this test, which would otherwise find the role itself.
        // Moving a role from 1 March to 5 March looks for 5 March first, and only if that day is
        // free finds the 1 March row and rewrites it.
        if ((adding_ || start != was) && roles.seek(employee_ + store::dateKey(start))) {
            problem = "Already a ROLE starting on that day";
        } else if (adding_) {
            roles.append({{"EMPLNO", employee_}, {"STARTDT", start}, {"ROLE", role_->text()}});
        } else if (roles.seek(employee_ + store::dateKey(was))) {
            // EMPLNO is left out because an edit never moves a role to another employee.
            roles.gather({{"STARTDT", start}, {"ROLE", role_->text()}});
        } else {
            problem = "That ROLE seems to have disappeared";
        }
        // The row is copied while the table still stands on it, for use in TMPROLES below. With a
        // problem the block ends without a commit.
        if (problem.isEmpty()) {
            row = roles.scatter();
            transaction.commit();
        }
    }
    // Told after the block, so the transaction is not held open while the message waits for an
    // answer.
    if (!problem.isEmpty()) {
        platform::tell("Problem", problem);
        return false;
    }
    // The work table gets the same row as TVKROLES, EMPLNO included, so it agrees even before it
    // is rebuilt.
    store::Table& history = opened("TMPROLES");
    if (adding_ || history.eof())
        history.append(row);
    else
        history.gather(row);
    return true;
}
