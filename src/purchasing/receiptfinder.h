#pragma once
// FINDRECEIPT, the receipt note finder: a number, a supplier and dates raised, as the other
// documents' finders; Select hands the chosen note's number back.

#include "common/documentfinder.h"

namespace purchasing {

class FINDRECEIPT : public DocumentFinder {
public:
    explicit FINDRECEIPT(QWidget* parent = nullptr);
};

}  // namespace purchasing
