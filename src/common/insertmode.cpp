/*
 * Keeps the mode in one file-local flag that starts as overwrite.
 */
#include "common/insertmode.h"

namespace {
bool inserting = false;
}

void setInsertMode(bool insert) { inserting = insert; }
bool insertMode() { return inserting; }
