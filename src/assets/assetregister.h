#pragma once
// The asset register ASSETREGISTER: every asset in one grid (in product or serial order, with its
// owner and location today), the ownership periods of the current asset below it, quick find on
// serial and product, and the forms that keep assets (ADDASSET, EDITASSET) and periods
// (ADDASOWNER, EDITASOWNER). Each time the register shows an asset it stores the end dates of the
// asset's periods and copies them into TMPASOW.
//
//     forms.ASSETREGISTER = {[] { assets::ASSETREGISTER().exec(); }, assets::ASSETREGISTER::workTables()};

#include "common/editform.h"
#include "common/listform.h"
#include "common/opentables.h"
#include "datasets/worktables.h"

#include <QDate>
#include <QString>

#include <cstdint>

class DateBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace assets {

// Opens the data tables of the register and its forms that the caller has not opened, and
// TMPASOW from m.TEMPDIR; closes them again when the register goes.
class AssetTables {
protected:
    AssetTables();
    ~AssetTables();
    store::Table& assets() const { return *assets_; }

private:
    TablesOpenedHere openedHere_;
    store::Table* assets_;
};

class ASSETREGISTER : private AssetTables, public ListForm {
public:
    explicit ASSETREGISTER(QWidget* parent = nullptr);

    // What the main menu builds before the register opens: TMPASOW. The finder's TMPASST, which
    // stays open while the register is, the main menu makes itself (datasets::openAssetFinderTable).
    static datasets::WorkTables workTables() { return datasets::registers::Assets; }

    LineGrid* periods() const { return periods_; }
    QLineEdit* quickAsset() const { return quickAsset_; }

    // Order By: 1 product order (TVKASST3), 2 serial order (TVKASST2); the current asset stays.
    void setOrderBy(int option);
    int orderBy() const;

    void addAsset();
    void editAsset();
    void deleteAsset();
    void addOwner();
    void editOwner();
    void deleteOwner();
    void history();
    void attachments();
    // CERTIFICATION or RUNHISTORY of the current asset, over a work table of its rows.
    void dependentList(bool certificates);
    // Quick find: the first asset whose serial number (option 2) or product code (option 1)
    // begins with the text becomes current; none leaves the current asset.
    void quickFind(int option, const QString& text);
    // The first or last asset in serial (2) or product (1) order.
    void firstOrLast(int option, bool last);

private:
    // Showing the current asset: the captions and its periods (end dates stored).
    void showAsset();
    // The asset with this code becomes current, in the order chosen.
    void makeCurrent(const QString& code);
    void periodAction(const std::function<void()>& action);

    LineGrid* periods_;
    QLineEdit* quickAsset_;
    QLineEdit* quickProduct_;
    QRadioButton* byProduct_;
    QRadioButton* bySerial_;
    QPushButton* attachments_;
    QPushButton* certification_;
    QPushButton* runHistory_;
    bool tall_ = false;
};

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
