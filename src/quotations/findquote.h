#pragma once
// FINDQUOTE, the register's finder: on the register's open TVKQUOT and its results table TMPQUOT.

#include "common/documentfinder.h"

namespace quotations {

class FINDQUOTE : public DocumentFinder {
public:
    explicit FINDQUOTE(QWidget* parent = nullptr);
};

}  // namespace quotations
