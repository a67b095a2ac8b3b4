#pragma once
// ADDSERIES: a series of new assets with generated serial numbers, opened from the register. The
// rules it keeps are in seriesrules.h.

#include "common/editform.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace assets {

class ASSETREGISTER;

class ADDSERIES : public Form {
public:
    explicit ADDSERIES(ASSETREGISTER* anchor);

    QString startSerial() const;
    QString endSerial() const;
    void createAssets();

private:
    void workOutSerials();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ASSETREGISTER* register_;
    QLineEdit* product_;
    QPlainTextEdit* description_;
    QPlainTextEdit* comments_;
    QLineEdit* count_;
    QRadioButton* wemba_;
    QLineEdit* start_;
    QLineEdit* end_;
    QString prefix_ = QStringLiteral("WEMBA-");
};

}  // namespace assets
