#pragma once
// FINDDESPATCH, the despatch note finder of the register: a number, a customer prefix and a range
// of dates raised, walked backwards or forwards; the criteria are those every finder shares.

#include "common/documentfinder.h"

namespace despatch {

class FINDDESPATCH : public DocumentFinder {
public:
    explicit FINDDESPATCH(QWidget* parent = nullptr);
};

}  // namespace despatch
