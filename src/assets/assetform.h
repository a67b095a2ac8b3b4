#pragma once
// The asset forms the register opens; the rules they keep are in assetrules.h.

#include "common/editform.h"
#include "store/value.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QPlainTextEdit;

namespace assets {

// ADDASSET and EDITASSET, on the register's current asset. `assetNo` is the register's hand-over:
// each save of an added asset leaves its code there.
class AssetForm : public EditForm {
public:
    AssetForm(FormMode mode, QString& assetNo, QWidget* parent = nullptr);

    QLineEdit* serial() const { return serial_; }

protected:
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaving a non-empty product box: the description of the product with exactly that code, or
    // nothing when the catalogue has none.
    void productLeft();

    QString& assetNo_;
    std::int64_t recno_ = 0;
    store::Values opened_;
    QLineEdit* serial_;
    QLineEdit* product_;
    QPlainTextEdit* description_;
    QPlainTextEdit* comments_;
};

class ADDASSET : public AssetForm {
public:
    explicit ADDASSET(QString& assetNo, QWidget* parent = nullptr) : AssetForm(FormMode::Adding, assetNo, parent) {}
};

class EDITASSET : public AssetForm {
public:
    explicit EDITASSET(QString& assetNo, QWidget* parent = nullptr) : AssetForm(FormMode::Editing, assetNo, parent) {}
};

}  // namespace assets
