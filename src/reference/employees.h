#pragma once
// The employee list EMPLOYEES beside the current employee's role history, the employee forms
// ADDEMPLOYEE and EDITEMPLOYEE, and the role forms ADDROLE and EDITROLE.
//
//     EMPLOYEES().exec();

#include "common/editform.h"
#include "common/listform.h"

#include <QDate>

class DateBox;
class QPlainTextEdit;

// TMPROLES in m.TEMPDIR (the list builds its own on opening): empty, with the layout of TVKROLES and its tag on
// employee + start + role.
void makeTMPROLES();

class EMPLOYEES : public ListForm {
public:
    explicit EMPLOYEES(QWidget* parent = nullptr);
    ~EMPLOYEES() override;

    Grid* history() const;

    void deleteEmployee();
    void deleteRole();
    // After a button's action: the grids read again, the role history rebuilt.
    void redrawAll();

private:
    LineGrid* roles_;
};

// ADDEMPLOYEE and EDITEMPLOYEE, filled from the current row of the open TVKEMPL.
class EmployeeForm : public EditForm {
public:
    EmployeeForm(bool adding, QWidget* parent = nullptr);

    void clearAll();
    void checkSpelling();

protected:
    bool save() override;

private:
    QLineEdit* code_;
    QPlainTextEdit* comments_;
};

class ADDEMPLOYEE : public EmployeeForm {
public:
    explicit ADDEMPLOYEE(QWidget* parent = nullptr) : EmployeeForm(true, parent) {}
};

class EDITEMPLOYEE : public EmployeeForm {
public:
    explicit EDITEMPLOYEE(QWidget* parent = nullptr) : EmployeeForm(false, parent) {}
};

// ADDROLE and EDITROLE, on the current TVKEMPL row and the current TMPROLES row.
class RoleForm : public EditForm {
public:
    RoleForm(bool adding, QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    bool adding_;
    QString employee_;
    QLineEdit* role_;
    DateBox* start_;
    DateBox* wasStart_ = nullptr;  // the start date the edited role had
};

class ADDROLE : public RoleForm {
public:
    explicit ADDROLE(QWidget* parent = nullptr) : RoleForm(true, parent) {}
};

class EDITROLE : public RoleForm {
public:
    explicit EDITROLE(QWidget* parent = nullptr) : RoleForm(false, parent) {}
};
