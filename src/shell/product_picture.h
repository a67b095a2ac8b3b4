#pragma once

#include <QPixmap>

// The product picture of the splash and the main menu.
QPixmap productPicture();
