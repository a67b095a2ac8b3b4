#pragma once
// The currency list CURRENCIES with its add and edit forms, and the exchange-rate forms ADDRATE and
// EDITRATE that act on the list's current currency and the rate selected in its history.
//
//     CURRENCIES().exec();

#include "common/editform.h"
#include "common/listform.h"

#include <QDate>
#include <QString>

class DateBox;

// TMPRATES in m.TEMPDIR (the list builds its own on opening): empty, with the layout of TVKRATES and its tag on
// currency + start date.
void makeTMPRATES();

// The currency's symbol from its four character codes (Windows-1252; 0 adds nothing).
QString currencySymbol(const store::Row& currency);

// Derives and stores the end dates of the currency's rates in the open TVKRATES (each the day
// before the next start date, the latest open) and copies the rates into the open TMPRATES,
// which then holds nothing else and stands on the latest.
void refreshRateHistory(const QString& currency);

class CURRENCIES : public ListForm {
public:
    explicit CURRENCIES(QWidget* parent = nullptr);
    ~CURRENCIES() override;

    Grid* history() const;

    void deleteCurrency();
    void deleteRate();
    // After a button's action: the grids read again, the history refreshed.
    void redrawAll();

private:
    void rateAction(const std::function<void()>& action);

    LineGrid* rates_;
};

// ADDCURRENCY and EDITCURRENCY, filled from the current row of the open TVKCURR.
class CurrencyForm : public EditForm {
public:
    CurrencyForm(bool adding, QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    void showSymbol();

    QLineEdit* code_;
    QList<QLineEdit*> charCodes_;
    QLabel* symbol_;
};

class ADDCURRENCY : public CurrencyForm {
public:
    explicit ADDCURRENCY(QWidget* parent = nullptr) : CurrencyForm(true, parent) {}
};

class EDITCURRENCY : public CurrencyForm {
public:
    explicit EDITCURRENCY(QWidget* parent = nullptr) : CurrencyForm(false, parent) {}
};

// ADDRATE and EDITRATE, on the current TVKCURR row and the current TMPRATES row.
class RateForm : public EditForm {
public:
    RateForm(bool adding, QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    bool adding_;
    QString currency_;
    QDate remembered_;  // the start date the edited rate had
    QLineEdit* rate_;
    DateBox* start_;
};

class ADDRATE : public RateForm {
public:
    explicit ADDRATE(QWidget* parent = nullptr) : RateForm(true, parent) {}
};

class EDITRATE : public RateForm {
public:
    explicit EDITRATE(QWidget* parent = nullptr) : RateForm(false, parent) {}
};
