#include "datasets/users.h"

namespace datasets {

USERS::USERS(QWidget* parent) : Form("USERS", "Users", parent) {}

}  // namespace datasets
