#pragma once
// FINDASSETS, the asset search, opened from the register over its results TMPASST. The search
// itself is in searchrules.h.

#include "common/listform.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class StatusBox;

namespace assets {

// TMPASST, which the main menu left open (made here when it did not), in TMPASST2 order; left
// open: the results outlive the finder.
class SearchResults {
protected:
    SearchResults();
    store::Table& results() const { return *results_; }

private:
    store::Table* results_;
};

class FINDASSETS : private SearchResults, public ListForm {
public:
    explicit FINDASSETS(store::Table& assets, QWidget* parent = nullptr);

    void search(bool backwards);
    void selectAsset();
    void exportToExcel();
    void reject() override;

private:
    void windUp();

    store::Table& assets_;
    std::int64_t wasCurrent_;
    QLineEdit* searchFor_;
    QLineEdit* andSearchFor_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* select_;
    QPushButton* stop_;
    StatusBox* message_;
    bool searching_ = false;
    bool stopped_ = false;
    bool quitAfter_ = false;
    std::int64_t chosen_ = 0;
};

}  // namespace assets
