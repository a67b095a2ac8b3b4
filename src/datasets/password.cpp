#include "datasets/password.h"

namespace datasets {

PASSWORD::PASSWORD(QWidget* parent) : Form("PASSWORD", "Change Password", parent) {}

}  // namespace datasets
