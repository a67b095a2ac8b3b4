/*
 * Runs the currency list with its exchange-rate history, and the forms that add and edit
 * currencies and rates. The list opens its tables in the registry; the forms fetch the same open
 * tables and act on their current rows, the currency in TVKCURR and the rate in TMPRATES. TMPRATES
 * is only a copy of one currency's rates: changes go to TVKRATES, found by currency and start
 * date, and the redraw after them derives the end dates and fills the copy again.
 */
#include "reference/currencies.h"
#include "common/opentables.h"

#include "common/datebox.h"
#include "common/globals.h"
#include "common/lookups.h"
#include "common/periods.h"
#include "common/text.h"
#include "platform/services.h"
#include "reference/history.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList CharCodes{"CHARCODE1", "CHARCODE2", "CHARCODE3", "CHARCODE4"};

// Pads the code to the three characters it takes up in a key, so that a start date can follow it.
QString currencyKey(const QString& code) { return fieldKey(code, 3); }

QDate today() { return platform::services().clock->today(); }

// Called in the argument list of the ListForm constructor, so the tables are open before the list
// is built on the one returned.
store::Table& openCurrencyTables()
{
    for (const char* name : {"TVKRATES", "TVKCUST", "TVKSUPP", "TVKHOL"})
        store::tables().open(m.DATALOCATION, name);
    // The history's work table is the list's own, whoever left one.
    store::tables().close("TMPRATES");
    // Comes after the close above and before the exclusive open below: the table cannot be remade
    // while it is held open.
    makeTMPRATES();
    store::tables().open(m.TEMPDIR, "TMPRATES", {}, store::Access::Exclusive).setOrder("TMPRATES");
    // Every rate lookup here, by currency alone or with a start date, relies on this order.
    opened("TVKRATES").setOrder("TVKRATES1");
    store::Table& currencies = store::tables().open(m.DATALOCATION, "TVKCURR");
    currencies.setOrder("TVKCURR1");
    currencies.top();
    return currencies;
}

// Tells whether any row of the given company table has this currency; false for an empty table.
// The table's place is kept.
bool anyUses(const char* companies, const QString& code)
{
    bool used = false;
    store::Table& companyTable = store::tables().get(QString::fromLatin1(companies));
    store::KeepPlace place(companyTable);
    companyTable.forEach([&](const store::Row& row) {
        used = row.text("CURRENCY") == code;
        // Returning false ends the walk, so it stops at the first company found and used stays
        // true.
        return !used;
    });
    return used;
}

QString rateText(const store::Row& row) { return row.number("RATE").toString(3); }

}  // namespace

void makeTMPRATES() { makeHistoryTable("TVKRATES", "TMPRATES", {"CURRENCY", "STARTDT"}); }

QString currencySymbol(const store::Row& currency)
{
    QList<std::int64_t> codes;
    // The columns hold decimals, so each is rounded to a whole number first. Codes 163, 0, 0, 0
    // give a pound sign.
    for (const QString& field : CharCodes)
        codes << currency.number(field).rounded(0).units();
    return currencySymbolOf(codes);
}

void refreshRateHistory(const QString& currency)
{
    refreshDatedHistory(opened("TVKRATES"), "TVKRATES1", "CURRENCY", currencyKey(currency), opened("TMPRATES"));
}

CURRENCIES::CURRENCIES(QWidget* parent)
    : ListForm("CURRENCIES", "Currency Codes", "Currency Codes", openCurrencyTables(),
               {
                   {"CODE", "Code", 50},
                   {"DESCRIP", "Description", 220, true},
                   {"", "Symbol", 60, false, currencySymbol, Qt::AlignCenter},
                   {"", "Curr. Rate", 80, false,
                    [](const store::Row& row) { return GETCURRRATE(row.text("CODE"), today()).toString(3); },
                    Qt::AlignRight | Qt::AlignVCenter},
               },
               parent)
{
    // The last argument refills TMPRATES for the currency the list stands on, so the history
    // follows the selection.
    rates_ = addLines("History", "Exchange Rate History", opened("TMPRATES"),
                      {{"STARTDT", "Start", 90},
                       {"ENDDT", "End", 90},
                       {"RATE", "Rate", 80, false, rateText, Qt::AlignRight | Qt::AlignVCenter}},
                      [this] { refreshRateHistory(table().text("CODE")); });

    addButton("Add", "\\<Add", [this] { openChild<ADDCURRENCY>(); });
    addButton("EditCurrency", "\\<Edit Currency", [this] { openChild<EDITCURRENCY>(); });
    addButton("DeleteCurrency", "\\<Delete Currency", [this] { deleteCurrency(); });
    // The rate form runs to its end inside the action, so the redraw in rateAction sees what it
    // wrote.
    addButton("AddRate", "Add Rate", [this] { rateAction([this] { ADDRATE(this).exec(); }); });
    addButton("EditRate", "Edit Rate", [this] { rateAction([this] { EDITRATE(this).exec(); }); });
    addButton("DeleteRate", "Delete Rate", [this] { rateAction([this] { deleteRate(); }); });
    redraw();
}

CURRENCIES::~CURRENCIES()
{
    // The same six names that openCurrencyTables opened.
    for (const char* name : {"TVKCURR", "TVKRATES", "TVKCUST", "TVKSUPP", "TVKHOL", "TMPRATES"})
        store::tables().close(name);
}

Grid* CURRENCIES::history() const { return rates_->grid(); }

// The redraw is needed even after a plain save, because the rate form writes no end dates; one new
// rate can also change the end of the rate before it. The focus then returns to the history.
void CURRENCIES::rateAction(const std::function<void()>& action)
{
    action();
    redraw();
    history()->setFocus();
}

void CURRENCIES::redrawAll() { redraw(); }

void CURRENCIES::deleteCurrency()
{
    store::Table& currencies = table();
    if (currencies.eof())
        return;
    const QString code = currencies.text("CODE");
    // A currency still named by a supplier or a customer is refused before the question is asked.
    if (anyUses("TVKSUPP", code) || anyUses("TVKCUST", code)) {
        platform::tell("Unable to delete", "Curreny is in use");
    } else if (platform::askYesNo("Are You Sure", "Delete Currency [" + code + "]", platform::Icon::Exclamation)) {
        store::Table& rates = opened("TVKRATES");
        {
            // The rates go in one transaction, all or none, and before the currency, so that no
            // rates are left behind for a currency already removed.
            store::Transaction transaction(rates);
            // The currency code alone is the start of the key, so each seek finds the first rate
            // still there. The loop ends when none is left.
            while (rates.seek(code))
                rates.remove();
            transaction.commit();
        }
        removeKeepingNeighbour(currencies);
    }
    redraw();
}

void CURRENCIES::deleteRate()
{
    store::Table& history = opened("TMPRATES");
    if (history.eof())
        return;
    store::Table& rates = opened("TVKRATES");
    // The history row is a copy, so the real rate is found by its key. Only TVKRATES changes here;
    // the redraw in rateAction brings the history into line.
    if (rates.seek(currencyKey(table().text("CODE")) + store::dateKey(history.date("STARTDT"))))
        rates.remove();
}

CurrencyForm::CurrencyForm(bool adding, QWidget* parent)
    : EditForm(adding ? FormMode::Adding : FormMode::Editing, adding ? "ADDCURRENCY" : "EDITCURRENCY",
               adding ? "Add Currency" : "Edit Currency", adding ? "Add Currency Code" : "Edit Currency Code",
               "\\<Save Currency Code", parent),
      symbol_(new QLabel(this))
{
    code_ = addText("Code", "Code", 3, true);
    if (!adding) {
        // The code is the key the save looks up, so an edit shows it but does not let it change.
        code_->setReadOnly(true);
        code_->setFocusPolicy(Qt::NoFocus);
    }
    bind("CODE", code_);
    bind("DESCRIP", addText("Description", "Description", 30));
    auto* codes = new QWidget(this);
    auto* row = new QHBoxLayout(codes);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(codes);
        box->setObjectName(CharCodes.at(i));
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance("00000") + 12);
        // Only codes that give a character, or 0.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression("(25[0-5]|2[0-4]\\d|1\\d\\d|\\d\\d?)?"), box));
        // Updates the preview at each keystroke, and when the fill below changes a box.
        connect(box, &QLineEdit::textChanged, this, &CurrencyForm::showSymbol);
        bind(CharCodes.at(i), box, {.decimals = 0});
        charCodes_ << box;
        row->addWidget(box);
    }
    symbol_->setObjectName("SymbolPreview");
    QFont font = symbol_->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    symbol_->setFont(font);
    symbol_->setMinimumWidth(60);
    row->addWidget(symbol_);
    row->addStretch();
    addRow("Symbol Codes", codes);

    QStringList legend{"36 - $", "163 - £"};
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        legend << QString("%1 - %2").arg(int(letter)).arg(QChar(letter));
    auto* legendBox = new QWidget(this);
    auto* grid = new QGridLayout(legendBox);
    grid->setContentsMargins(0, 0, 0, 0);
    // Seven entries to a row: the 28 entries, two signs and 26 letters, fill four rows, and entry
    // 7 starts the second.
    for (int i = 0; i < legend.size(); ++i)
        grid->addWidget(new QLabel(legend.at(i), legendBox), i / 7, i % 7);
    addRow("", legendBox);

    // Done for an add form too, which therefore starts as a copy of the current currency.
    fill(store::tables().get("TVKCURR"));
    // Boxes whose text the fill did not change send no signal, so the preview is drawn once here.
    showSymbol();
    if (!adding)
        findChild<QLineEdit*>("Description")->setFocus();
}

void CurrencyForm::showSymbol()
{
    QList<std::int64_t> codes;
    // An empty box converts to 0, which adds no character.
    for (QLineEdit* box : charCodes_)
        codes << box->text().toLongLong();
    symbol_->setText(currencySymbolOf(codes));
}

bool CurrencyForm::save()
{
    store::Table& currencies = store::tables().get("TVKCURR");
    if (keyedSave({currencies, currencyKey(code_->text()), values()},
                  {"Sorry - Code Already exists", "Sorry - Code Has Vanished!"}))
        return true;
    // After a refused save the table is put back on its first row, not left where the lookup
    // ended. A second try finds its row by key again and does not depend on this.
    currencies.top();
    return false;
}

// The currency is noted here as a padded key, so the save no longer depends on the TVKCURR row.
// The boxes are not bound to columns: they are loaded below and read by hand in save.
RateForm::RateForm(bool adding, QWidget* parent)
    : EditForm(adding ? "ADDRATE" : "EDITRATE", adding ? "Add Exchange Rate" : "Edit Exchange Rate",
               adding ? "Add Exchange Rate" : "Edit Exchange Rate", "\\<Save", parent),
      adding_(adding), currency_(currencyKey(store::tables().get("TVKCURR").text("CODE")))
{
    // At most three digits before the point and three after, so 999.999 is the largest rate.
    rate_ = addMasked("Rate", "Rate", "\\d{0,3}(\\.\\d{0,3})?");
    start_ = addDate("Start", "Start");
    setTabOrder(rate_, start_);

    const store::Table& history = store::tables().get("TMPRATES");
    rate_->setText(history.number("RATE").toString(3));
    // The start date is part of the key, so the old one is kept to find the row after the user has
    // changed it.
    remembered_ = history.date("STARTDT");
    start_->setDate(adding ? today() : remembered_);
}

bool RateForm::save()
{
    store::Table& rates = store::tables().get("TVKRATES");
    const QDate start = start_->date();
    const store::Decimal rate = store::Decimal::parse(rate_->text()).value_or(store::Decimal());
    QString problem;
    store::Values row;
    {
        store::Transaction transaction(rates);
        // Two rates of a currency may not start on the same day. An edit with an unchanged date
        // skips this test, as it would find itself. Moving a rate from 1 March to 1 April looks
        // for 1 April first, and only if that is free finds the 1 March row and changes it.
        if ((adding_ || start != remembered_) && rates.seek(currency_ + store::dateKey(start))) {
            problem = "Already a rate starting on that day";
        } else if (adding_) {
            rates.append({{"CURRENCY", currency_}, {"STARTDT", start}, {"RATE", rate}});
        } else if (rates.seek(currency_ + store::dateKey(remembered_))) {
            rates.gather({{"STARTDT", start}, {"RATE", rate}});
        } else {
            problem = "That rate seems to have disappeared";
        }
        if (problem.isEmpty()) {
            // Read while the table still stands on the row just written, to be repeated in
            // TMPRATES. With a problem the commit is skipped and the transaction ends without one.
            row = rates.scatter();
            transaction.commit();
        }
    }
    // The message waits until the transaction is over, so none is held open while the user reads
    // it.
    if (!problem.isEmpty()) {
        platform::tell("Problem", problem);
        return false;
    }
    store::Table& history = store::tables().get("TMPRATES");
    // An edit overwrites the selected history row; if the history stands on no row, the saved rate
    // is added instead.
    if (adding_ || history.eof())
        history.append(row);
    else
        history.gather(row);
    return true;
}
