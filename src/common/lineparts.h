#pragma once
// The parts a kind adds to its line form (lineform.h), each with its boxes, bindings and rules:
//
//     pricingPart({.priceField = "RENTPRICE", .unitCaption = "Per Day"})   unit cost, 'Total Price'
//         basis, total, currency, rate and currency cost; the total refused when it does not fit
//     deliveryPart("12 WEEKS") / requiredByPart()          the delivery text or the Required By date
//     otherChargesPart()                                   other charges and their currency cost
//     hireNotesPart()                                      'Per Day' and 'First Day', the details of
//                                                          other charges and the rent notes
//     linkPart({...})                                      the job-line or order-line link: its
//         picker, the served line's product, description and quantity still to serve, and the
//         served line's counter moved by the new less the stored quantity in the line's own write
//     serialNumbersPart({...})                             serial numbers with the two asset buttons
//     vatBandPart({...})                                   the VAT band and the rate it stores
//     hireDatesPart(rule)                                  start and end dates and the day charge by the
//                                                          kind's rule (invoicing's)
//     countedLinePart({"DELIVERED", ...})                  a line others count on: its counters kept
//                                                          as stored and the quantity held above them
//
// The pickers of the link and of the serial numbers lie above common: the kind's folder hands
// them in.

#include "common/documentkind.h"
#include "common/lineform.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class DateBox;

struct PricingSetup {
    // The product's price the unit cost takes; empty: the unit cost is typed (a buyer's line).
    QString priceField = QStringLiteral("SELLPRICE");
    QString unitCaption = QStringLiteral("Unit Cost");  // "Per Day" on rental lines
    bool negative = false;  // a unit cost may be below nothing (an invoice's credit)
};

class PricingPart : public LinePart {
public:
    explicit PricingPart(PricingSetup setup) : LinePart(LineSlot::AfterDescription), setup_(std::move(setup)) {}

    void build(LineForm& form) override;
    void start(LineForm& form, const store::Table& header) override;
    void productChosen(LineForm& form, const store::Row* product) override;
    void recalculate(LineForm& form) override;
    bool check(LineForm& form) override;
    void complete(const LineForm& form, store::Values& row) const override;

    // The line's total from the boxes; nothing when it does not fit the total field.
    std::optional<store::Decimal> total(const LineForm& form) const;
    // Another rule for the total (the day charge of a hire period); the part that sets it refuses
    // a save the rule gives no total for.
    void setTotalRule(std::function<std::optional<store::Decimal>()> rule) { rule_ = std::move(rule); }
    store::Decimal unitCost() const;
    store::Decimal rate() const;
    bool totalPrice() const;

private:
    PricingSetup setup_;
    QLineEdit* unitCost_ = nullptr;
    QCheckBox* fixedPrice_ = nullptr;
    QLineEdit* totalCost_ = nullptr;
    QLineEdit* currency_ = nullptr;
    QLineEdit* rate_ = nullptr;
    QLineEdit* currencyCost_ = nullptr;
    std::function<std::optional<store::Decimal>()> rule_;
};
LinePartMaker pricingPart(PricingSetup setup = {});

LinePartMaker deliveryPart(const QString& newLine);
LinePartMaker requiredByPart();

class OtherChargesPart : public LinePart {
public:
    explicit OtherChargesPart(bool negative) : LinePart(LineSlot::AfterDescription), negative_(negative) {}
    void build(LineForm& form) override;
    void start(LineForm& form, const store::Table& header) override;
    void productChosen(LineForm& form, const store::Row* product) override;
    void recalculate(LineForm& form) override;
    store::Decimal otherCharges() const;

private:
    bool negative_;
    QLineEdit* mobCost_ = nullptr;
    QLineEdit* currencyMobCost_ = nullptr;
};
// `negative`: the other charges may be below nothing (an invoice's credit).
LinePartMaker otherChargesPart(bool negative = false);

// What the note buttons put in front of the other charges' details.
inline const QString PerDayNote = QStringLiteral("'Per Day'");
inline const QString FirstDayNote = QStringLiteral("First Day");
inline constexpr int notesWidth = 30;

class HireNotesPart : public LinePart {
public:
    HireNotesPart() : LinePart(LineSlot::AfterDescription) {}
    void build(LineForm& form) override;
    void productChosen(LineForm& form, const store::Row* product) override;
    void complete(const LineForm& form, store::Values& row) const override;
    // The note and a line break in front of the other charges' details.
    void addNote(const QString& note);

private:
    QPlainTextEdit* mobNotes_ = nullptr;
};
LinePartMaker hireNotesPart();

struct LinkSetup {
    LineLink link;
    QString parentLabel = QStringLiteral("Job No.");  // the served document's number, read-only
    QString parentBox = QStringLiteral("JobNo");
    QString itemLabel = QStringLiteral("Job Item No.");
    QString itemBox = QStringLiteral("JobItemNo");
    QString searchName = QStringLiteral("JobRentItems");
    // The picker of the served document's lines of the type, opened on the box's number (or the
    // nothing-chosen marker): answers the chosen item number, "" when none.
    std::function<QString(const QString& parent, const QString& type, const QString& current, QWidget* form)> pick;
    // The quantity a chosen line proposes: what is still to serve (QTY less the counter), or its
    // whole QTY.
    bool proposeRemaining = true;
    // Over both: the quantity a chosen line proposes (a return's quantity still out).
    std::function<store::Decimal(const store::Row& served)> proposed = {};
    // Further fields the served line fills, by the same names (SERIALNOS, UNITCOST, ...).
    QStringList fills = {};
    // The message when no served line is named; "" lets a line name none.
    QString required = {};
    LineSlot slot = LineSlot::BeforeItemNumber;
};

class LinkPart : public LinePart {
public:
    explicit LinkPart(LinkSetup setup) : LinePart(setup.slot), setup_(std::move(setup)) {}
    void build(LineForm& form) override;
    void start(LineForm& form, const store::Table& header) override;
    bool check(LineForm& form) override;
    QList<store::Table*> writes(const LineForm& form) const override;
    void written(LineForm& form, const store::Row& line, const store::Values& before) override;
    void next(LineForm& form) override;
    QWidget* opening(LineForm& form) override;

    // What leaving the item box does: the number padded, the served line's values taken.
    void itemLeft(LineForm& form);
    // The search button beside the item box.
    void pickItem(LineForm& form);
    QLineEdit* itemBox() const { return item_; }

private:
    LinkSetup setup_;
    QLineEdit* parent_ = nullptr;
    QLineEdit* item_ = nullptr;
};
LinePartMaker linkPart(LinkSetup setup);

struct SerialSetup {
    // The text in capitals once the box is left.
    bool capitals = true;
    // Each line cut or padded to 15 and ended by CR LF when saved, empty lines dropped.
    bool padded = false;
    // The customer's assets button's caption; "Select Assets from [Customer]" when empty.
    std::function<QString(const store::Row& header)> customerCaption = {};
    // Whose assets that button offers; the header's CUSTOMER when empty.
    std::function<QString(const store::Row& header)> customer = {};
    // The asset picker over TMPASST: answers the chosen serial number (15 characters), blank or
    // "" when none.
    std::function<QString(QWidget* form)> pickAsset;
    // The two asset buttons below the box (a receipt's line has none).
    bool assetButtons = true;
    LineSlot slot = LineSlot::AfterComment;
};

class SerialNumbersPart : public LinePart {
public:
    explicit SerialNumbersPart(SerialSetup setup) : LinePart(setup.slot), setup_(std::move(setup)) {}
    void build(LineForm& form) override;
    void complete(const LineForm& form, store::Values& row) const override;
    // After Save & Continue the box shows the text as it was stored.
    void next(LineForm& form) override;

    // The two buttons: the assets of the document's customer, or of the firm's own customers,
    // that are ready to go and not reserved today; the one chosen goes on a line of its own.
    void selectAssets(LineForm& form, bool own);
    // What leaving the box does: the text in capitals, when the kind says so.
    void boxLeft();
    QPlainTextEdit* box() const { return serials_; }

private:
    SerialSetup setup_;
    QPlainTextEdit* serials_ = nullptr;
};
LinePartMaker serialNumbersPart(SerialSetup setup);

// The VAT band drop-down of the header and line forms: the bands of TVKPM's "V" rows in code
// order, code and description shown, the code its value; a band may be typed, two capitals.
QComboBox* vatBandBox(QWidget* parent);
// The band chosen or typed (without its description), and the band shown.
QString vatBandIn(const QComboBox* box);
void showVatBand(QComboBox* box, const QString& band);
// Whether the band has its "V" row, which gives its rate; and what a form says when it has not.
bool knownVatBand(const QString& band);
QString unknownVatBand(const QString& band);

struct VatSetup {
    QString required = QStringLiteral("You must complete the VAT Band.");  // "" lets it be empty
};

// A band that is given must be one of the bands: its rate is the line's VAT.
class VatBandPart : public LinePart {
public:
    explicit VatBandPart(VatSetup setup) : LinePart(LineSlot::AfterDescription), setup_(std::move(setup)) {}
    void build(LineForm& form) override;
    void start(LineForm& form, const store::Table& header) override;
    void servedLineTaken(LineForm& form, const store::Table& header) override { start(form, header); }
    bool check(LineForm& form) override;
    void complete(const LineForm& form, store::Values& row) const override;
    QString band() const;

private:
    VatSetup setup_;
    QComboBox* band_ = nullptr;
};
LinePartMaker vatBandPart(VatSetup setup = {});

// The charge of a hire period as the kind's rule works it out: its total, nothing when the rule
// refuses the period (and why), and the caption that says how it was charged.
struct PeriodCharge {
    std::optional<store::Decimal> total;
    QString caption;
    QString refusal = {};
};
using PeriodChargeRule = std::function<PeriodCharge(const store::Decimal& perDay, const store::Decimal& quantity,
                                                    const store::Decimal& otherCharges, const QDate& start,
                                                    const QDate& end, bool totalPrice)>;

class HireDatesPart : public LinePart {
public:
    explicit HireDatesPart(PeriodChargeRule charge) : LinePart(LineSlot::AfterDescription), charge_(std::move(charge))
    {
    }
    void build(LineForm& form) override;
    void joined(LineForm& form) override;
    void start(LineForm& form, const store::Table& header) override;
    void servedLineTaken(LineForm& form, const store::Table& header) override { start(form, header); }
    void recalculate(LineForm& form) override;
    bool check(LineForm& form) override;
    PeriodCharge charge(const LineForm& form) const;

private:
    PeriodChargeRule charge_;
    DateBox* start_ = nullptr;
    DateBox* end_ = nullptr;
    QLabel* days_ = nullptr;
    LineForm* form_ = nullptr;
};
LinePartMaker hireDatesPart(PeriodChargeRule charge);

LinePartMaker countedLinePart(const QStringList& counters);
