#pragma once
// PASSWORD: the logged-in user (m.USERNAME) changes their own password in TVKUSER: the old one
// once, the new one twice. Uses the caller's TVKUSER, or opens it for as long as it is open.
//
// APPROVALSIGNATORY: asks for a password before a document's approval is given or withdrawn. It
// accepts the logged-in user's password as it stood at log-in (m.SIGNPWORD) or the installation's
// signatory master value, each as a whole value, and writes no table. Its answer is m.OKFLG,
// false until an entry is accepted:
//
//     m.OKFLG = false;
//     APPROVALSIGNATORY(this).exec();
//     if (m.OKFLG) ...

#include "common/forms.h"
#include "common/opentables.h"

class QLabel;
class QLineEdit;

namespace datasets {

class PASSWORD : private TablesOpenedHere, public Form {
public:
    explicit PASSWORD(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void changePassword();

    QLabel* banner_;
    QLineEdit* old_;
    QLineEdit* new_;
    QLineEdit* confirm_;
};

class APPROVALSIGNATORY : public Form {
public:
    explicit APPROVALSIGNATORY(QWidget* parent = nullptr);

    void reject() override;  // Quit, also taken by Esc

private:
    void ok();

    QLineEdit* password_;
};

}  // namespace datasets
