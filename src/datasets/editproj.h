#pragma once

#include "common/forms.h"

namespace datasets {

class EDITPROJ : public Form {
public:
    explicit EDITPROJ(QWidget* parent = nullptr);
};

}  // namespace datasets
