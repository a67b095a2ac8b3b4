#pragma once
// The ownership period forms the register opens; the rules they keep are in assetrules.h.

#include "common/editform.h"
#include "store/value.h"

#include <QDate>
#include <QString>

class DateBox;
class QLineEdit;

namespace assets {

// ADDASOWNER and EDITASOWNER, on the register's current asset and its current period (TMPASOW).
class PeriodForm : public EditForm {
public:
    PeriodForm(FormMode mode, const QString& assetCode, QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    void chooseOwner();

    QString code_;
    QDate wasStart_;
    store::Values opened_;
    QLineEdit* owner_;
    DateBox* start_;
};

class ADDASOWNER : public PeriodForm {
public:
    explicit ADDASOWNER(const QString& assetCode, QWidget* parent = nullptr)
        : PeriodForm(FormMode::Adding, assetCode, parent)
    {
    }
};

class EDITASOWNER : public PeriodForm {
public:
    explicit EDITASOWNER(const QString& assetCode, QWidget* parent = nullptr)
        : PeriodForm(FormMode::Editing, assetCode, parent)
    {
    }
};

}  // namespace assets
