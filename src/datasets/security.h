#pragma once
// SECURITY: the log-in, with TVKUSER, TVKPJ and TVKPM open in the registry. A user ID and password
// that match a row of TVKUSER leave that user in m.USERNAME with the rights in m.SUPERUSER,
// m.SIGNATORY and m.ACCOUNTS and the password in m.SIGNPWORD. Quit leaves m.USERNAME empty; the
// third refused attempt ends the program.

#include "common/forms.h"

class QLineEdit;

namespace datasets {

class SECURITY : public Form {
public:
    explicit SECURITY(QWidget* parent = nullptr);

    void reject() override;  // Quit, also taken by Esc

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enterSystem();

    QLineEdit* userId_;
    QLineEdit* password_;
    int attemptsLeft_ = 3;
};

}  // namespace datasets
