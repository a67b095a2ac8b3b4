#include "datasets/editproj.h"

namespace datasets {

EDITPROJ::EDITPROJ(QWidget* parent) : Form("EDITPROJ", "Edit Database Details", parent) {}

}  // namespace datasets
