#pragma once
// The asset register ASSETREGISTER: every asset in one grid (in product or serial order, with its
// owner and location today), the ownership periods of the current asset below it, quick find on
// serial and product, and the way to every other form about assets. Each time the register shows
// an asset it stores the end dates of the asset's periods and copies them into TMPASOW.
//
//     forms.ASSETREGISTER = {[] { assets::ASSETREGISTER().exec(); }, assets::ASSETREGISTER::workTables()};

#include "common/listform.h"
#include "common/opentables.h"
#include "datasets/worktables.h"

#include <QString>

#include <cstdint>

class QLineEdit;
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

}  // namespace assets
