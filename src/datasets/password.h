#pragma once

#include "common/forms.h"

namespace datasets {

class PASSWORD : public Form {
public:
    explicit PASSWORD(QWidget* parent = nullptr);
};

}  // namespace datasets
