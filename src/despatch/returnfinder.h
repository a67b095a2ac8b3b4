#pragma once
// FINDRENTALRETURN, the return register's finder: on the register's open TVKRETN and its results
// table TMPRETN; the customer and dates are the criteria every document finder shares.

#include "common/documentfinder.h"

namespace despatch {

class FINDRENTALRETURN : public DocumentFinder {
public:
    explicit FINDRENTALRETURN(QWidget* parent = nullptr);
};

}  // namespace despatch
