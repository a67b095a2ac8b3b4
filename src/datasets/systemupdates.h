#pragma once
// SYSTEMUPDATES: reached from the data-set list before any data set is open. Shows the maker's
// modification history and lists the users that have the list's current data set open.

#include "common/forms.h"

namespace datasets {

// The markers in folder/Users held by running programs, one name a line; stale markers are
// erased on the way.
QString LOGGEDINUSERS(const QString& folder);

class SYSTEMUPDATES : public Form {
public:
    explicit SYSTEMUPDATES(QWidget* parent = nullptr);

private:
    void showLoggedInUsers();
};

}  // namespace datasets
