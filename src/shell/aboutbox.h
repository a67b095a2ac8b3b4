#pragma once
// The about box ABOUTTARVIK, opened from the About pad of the system menu.

#include "common/forms.h"

class ABOUTTARVIK : public Form {
    Q_OBJECT

public:
    explicit ABOUTTARVIK(QWidget* parent = nullptr);

    // Opens the about box modally over the form in front.
    static void openModal();
};
