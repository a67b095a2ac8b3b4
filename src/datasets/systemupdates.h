#pragma once
// SYSTEMUPDATES: reached from the data-set list before any data set is open. Shows the maker's
// modification history, lists the users that have the list's current data set open, and opens
// the update forms.

#include "common/forms.h"

#include <functional>

namespace datasets {

// The update forms lie above the data sets; main() plugs them in. A button whose hook is empty is
// shown disabled.
struct UpdateForms {
    std::function<void(QWidget* parent)> CHECKUPDATELOCATION;
    std::function<void(QWidget* parent)> ONLINEUPDATE;
};
UpdateForms& updateForms();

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
