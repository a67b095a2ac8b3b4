#pragma once
// FINDJOB, the register's finder: on the register's open TVKJOBS and its results table TMPJOBS.

#include "common/documentfinder.h"

namespace jobs {

class FINDJOB : public DocumentFinder {
public:
    explicit FINDJOB(QWidget* parent = nullptr);
};

}  // namespace jobs
