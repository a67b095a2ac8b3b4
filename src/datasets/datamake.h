#pragma once
// DATAMAKE: asks whether to create a data set in the chosen folder, which holds no container. The
// answer goes back in m.WARNING: true to create it, false to go back to the data-set list.

#include "common/forms.h"

namespace datasets {

class DATAMAKE : public Form {
public:
    explicit DATAMAKE(QWidget* parent = nullptr);

    void reject() override;  // the "No" button's answer, also taken by Esc
};

}  // namespace datasets
