#pragma once

#include "common/forms.h"

namespace datasets {

class USERS : public Form {
public:
    explicit USERS(QWidget* parent = nullptr);
};

}  // namespace datasets
