// The line form block on its own, over the tests' field notes: the core without a part, and each
// part the documents still to come need: the job-line link with its picker and counter, serial
// numbers with the two asset buttons, the VAT band and the hire dates with the day charge.

#include "documentfixture.h"

#include "common/datebox.h"
#include "common/lineparts.h"
#include "store/failure.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace documenttest;
using support::documentNumber;

namespace {

QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }
QPlainTextEdit* memo(const QWidget* form, const QString& box) { return support::child<QPlainTextEdit>(form, box); }

// Each test starts with product GAUGE at a selling price of 310 and note 1 for customer ABC, which
// points to job 7 and VAT band S. Boxes that fill themselves from the note's header, such as JobNo
// or VatBand, are checked against these values.
class LineBlock : public NotesTest {
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        append("TVKPROD", {{"CODE", "GAUGE"}, {"DESCRIP", "Pressure gauge"}, {"SELLPRICE", Decimal(310)}});
        addNote(1, {{"CUSTOMER", "ABC"}, {"JOBNO", documentNumber(7)}, {"VATBAND", "S"}});
        // Made last, when note 1 is in place: the forms get this register as their list and take
        // the note's number and customer from it.
        list_ = std::make_unique<NotesRegister>(noteRegister());
    }
    void TearDown() override
    {
        // The register goes before the base tears down what it was built on.
        list_.reset();
        NotesTest::TearDown();
    }

    // The mode goes in here and again into the LineForm constructor; the tests give both the same
    // value. Without parts the form has only the boxes of the core.
    LineKind kind(const QString& type, FormMode mode, QList<LinePartMaker> parts) const
    {
        LineKind line = namedLineKind(noteDocument(), type, mode, "NOTE");
        line.numberBox = "NoteNo";
        line.parts = std::move(parts);
        return line;
    }
    // The stored line of note 1.
    store::Values line(const QString& type, const QString& itemNo) const
    {
        // Opens a table handle of its own, so a test reads what was stored and not what a form
        // still holds. The key is the note number, the item type and the item number run together;
        // if no such line exists the result is an empty set of values.
        store::Table rows = open("TVKNTDT");
        rows.setOrder("TVKNTDT1");
        return rows.seek(documentNumber(1) + type + itemNo) ? rows.scatter() : store::Values{};
    }
    NotesRegister& list() const { return *list_; }

private:
    // Forms get a bare pointer to this register, so it has to outlive them. They do end first:
    // each form is a local of a test body, and TearDown runs after that.
    std::unique_ptr<NotesRegister> list_;
};

TEST_F(LineBlock, TheCoreWithoutAPart)
{
    LineForm form(kind(SaleItems, FormMode::Adding, {}), FormMode::Adding, &list());
    EXPECT_EQ(form.objectName(), "ADDNOTESALEITEM");
    EXPECT_EQ(form.windowTitle(), "Add Field Note Sale Item");
    EXPECT_EQ(text(&form, "NoteNo"), documentNumber(1));
    EXPECT_EQ(text(&form, "Customer"), "ABC");
    // Note 1 has no lines yet, so numbering starts at 001.
    EXPECT_EQ(text(&form, "ITEMNO"), "001");
    for (const char* box : {"UnitCost", "TotalCost", "SerialNos", "VatBand", "JobItemNo", "StartDate", "Delivery"})
        EXPECT_FALSE(form.findChild<QWidget*>(box)) << box << ": no part, no box";
    support::typeInto(&form, "PRODUCTNO", "GAUGE");
    // Typing does not count as leaving the box. The test calls the leave step itself, and that
    // step looks up the product and fills the description.
    form.productLeft();
    EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Pressure gauge");
    support::typeInto(&form, "Qty", "2");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(line(SaleItems, "001").value("QTY").number(), Decimal(2));
    EXPECT_EQ(line(SaleItems, "001").value("DESCRIP").text(), "Pressure gauge");
    EXPECT_TRUE(world.messages.shown().empty()) << lastMessage().toStdString();
}

TEST_F(LineBlock, TheJobLineLinkProposesWhatIsLeftAndMovesItsCounterInTheLinesWrite)
{
    // The job's sale line has quantity 5 with 2 delivered. The rental line below has the same item
    // number 001, so a lookup that left out the item type could take the wrong one.
    addJobLine(7, SaleItems, "001", 5, 2, {{"PRODUCTNO", "GAUGE"}, {"DESCRIP", "Gauge from the job"}});
    addJobLine(7, RentalItems, "001", 4, 0, {{"DESCRIP", "Hired gauge"}});
    QStringList asked;
    LinkSetup link{.link = noteLink(),
                   .pick =
                       [&](const QString& parent, const QString& type, const QString& current, QWidget*) {
                           asked << parent + " " + type + " " + current.left(3);
                           return QString("001");
                       },
                   .required = "You must complete the Job Item No."};
    {
        LineForm form(kind(SaleItems, FormMode::Adding, {linkPart(link)}), FormMode::Adding, &list());
        EXPECT_EQ(text(&form, "JobNo"), documentNumber(7));
        EXPECT_EQ(form.focusWidget(), form.findChild<QWidget*>("JobItemNo")) << "the form opens on the job item";
        // The answer is laid ready before the click, because the message comes up while the click
        // is still being handled.
        world.messages.answer(platform::Answer::Ok);
        // True here says only that the button could be pressed. The save itself is refused, as the
        // message shows.
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(lastMessage(), "Problem: You must complete the Job Item No.");

        EXPECT_TRUE(support::clickButton(&form, "JobRentItems"));
        // The link asks with the note's job number and the form's own item type; the dashes are
        // what it passes while no job item is chosen.
        EXPECT_EQ(asked, QStringList{documentNumber(7) + " ASA ---"});
        EXPECT_EQ(text(&form, "PRODUCTNO"), "GAUGE");
        EXPECT_EQ(memo(&form, "Descrip")->toPlainText(), "Gauge from the job");
        // Quantity 5 less 2 delivered leaves 3.
        EXPECT_EQ(text(&form, "Qty"), "3.00") << "the quantity still to serve";
        EXPECT_TRUE(support::clickButton(&form, "Continue"));
        // Saving the line with quantity 3 moves the counter from 2 to 5. The form stays open for
        // the next line, now numbered 002.
        EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(5));
        EXPECT_EQ(text(&form, "ITEMNO"), "002");
        // Leaving the job item again: nothing is left now, and the next line may take more.
        form.part<LinkPart>()->itemLeft(form);
        // The job line is read afresh: 5 less the 5 now delivered gives 0, not the 3 proposed
        // before.
        EXPECT_EQ(text(&form, "Qty"), "0.00");
        support::typeInto(&form, "Qty", "4");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        // 5 delivered plus 4 more makes 9, above the job line's quantity of 5, and the save still
        // goes through.
        EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(9)) << "no ceiling";
    }
    {
        LineForm rental(kind(RentalItems, FormMode::Adding, {linkPart(link)}), FormMode::Adding, &list());
        EXPECT_TRUE(support::clickButton(&rental, "JobRentItems"));
        EXPECT_EQ(memo(&rental, "Descrip")->toPlainText(), "Hired gauge") << "the job's rental line of that number";
        EXPECT_TRUE(support::clickButton(&rental, "Save"));
        EXPECT_EQ(delivered(7, RentalItems, "001"), Decimal(4));
        EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(9));
    }
    // An edit moves the counter by the new quantity less the stored one, read in its write.
    list().redraw();
    // The editing form is given no item number; it takes the line on which the register's work
    // table stands. The test therefore goes to the top and stops at once if that is not item 001,
    // the one saved with quantity 3.
    store::Table& work = opened("TMPNSDT");
    work.top();
    ASSERT_EQ(work.text("ITEMNO"), "001");
    {
        LineForm form(kind(SaleItems, FormMode::Editing, {linkPart(link)}), FormMode::Editing, &list());
        EXPECT_EQ(text(&form, "JobItemNo"), "001");
        EXPECT_FALSE(form.findChild<QWidget*>("JobRentItems")) << "the link is fixed once saved";
        support::typeInto(&form, "Qty", "1");
        // Changed through a second handle while the form is already open, so a counter remembered
        // from the opening would now be out of date.
        store::Table other = open("TVKJSDT");
        other.setOrder("TVKJSDT1");
        ASSERT_TRUE(other.seek(documentNumber(7) + "ASA001"));
        other.put("DELIVERED", Decimal(20));  // another note delivered meanwhile
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        // The stored quantity 3 becomes 1, a change of -2, and 20 - 2 = 18. Working from the 9
        // that stood there when the form opened would have given 7 and lost the other note's
        // delivery.
        EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(18));
    }
    EXPECT_EQ(line(SaleItems, "001").value("QTY").number(), Decimal(1));
}

TEST_F(LineBlock, TheLinkMayProposeAQuantityOfTheKindsOwn)
{
    addJobLine(7, RentalItems, "001", 5, 2);
    // With a proposed function set, the link takes its result in place of the remaining quantity.
    // Here that is 2 delivered less 1, so 1, where the usual sum would give 5 - 2 = 3. No picker
    // is needed, as the item is typed.
    LinkSetup link{.link = noteLink(), .pick = {}, .proposed = [](const store::Row& served) {
                       return served.number("DELIVERED") - Decimal(1);
                   }};
    LineForm form(kind(RentalItems, FormMode::Adding, {linkPart(link)}), FormMode::Adding, &list());
    support::typeInto(&form, "JobItemNo", "1");
    form.part<LinkPart>()->itemLeft(form);
    EXPECT_EQ(text(&form, "Qty"), "1.00") << "the kind's quantity, not QTY less the counter";
}

TEST_F(LineBlock, ACounterThatCannotMoveLeavesTheLineUnwritten)
{
    // Seven characters with two decimals hold at most 9999.99, and 9999 + 5 = 10004.00 needs
    // eight.
    addJobLine(7, SaleItems, "001", 5, 9999);  // DELIVERED is N7,2: no room for 5 more
    LinkSetup link{.link = noteLink()};
    // Opens the form's save() to the test. Called directly, the Failure reaches EXPECT_THROW
    // without travelling through Qt's event handling, which does not support exceptions passing
    // through it.
    struct Saving : LineForm {
        using LineForm::LineForm;
        bool trySave() { return save(); }
    } form(kind(SaleItems, FormMode::Adding, {linkPart(link)}), FormMode::Adding, &list());
    support::typeInto(&form, "JobItemNo", "1");
    form.part<LinkPart>()->itemLeft(form);
    // Typed after itemLeft, because leaving the job item puts its own proposal into the quantity
    // box.
    support::typeInto(&form, "Qty", "5");
    EXPECT_THROW(form.trySave(), tarvik::Failure);
    EXPECT_TRUE(noteLines(1).isEmpty()) << "the line and its counter go in together or not at all";
    EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(9999));
}

TEST_F(LineBlock, SerialNumbersFromTheCustomersOrTheFirmsAssets)
{
    // ABC is the note's customer. The two customers marked SELF stand for the firm itself, and the
    // button for own assets has to cover both.
    append("TVKCUST", {{"CODE", "ABC"}});
    append("TVKCUST", {{"CODE", "OWN"}, {"SELF", true}});
    append("TVKCUST", {{"CODE", "OWN2"}, {"SELF", true}});
    // G-OK is the asset the customer button should offer. The other rows differ from it in one
    // respect each: reserved, not ready, another owner or another product.
    const struct {
        const char* code;
        const char* serial;
        const char* product;
        const char* owner;
        bool ready;
        bool reserved;
    } assets[] = {
        {"00000001", "G-OK", "GAUGE", "ABC", true, false},
        {"00000002", "G-RESERVED", "GAUGE", "ABC", true, true},
        {"00000003", "G-NOTREADY", "GAUGE", "ABC", false, false},
        {"00000004", "G-OWN", "GAUGE", "OWN", true, false},
        {"00000005", "G-OWN2", "GAUGE", "OWN2", true, false},
        {"00000006", "P-OK", "PUMP", "ABC", true, false},
    };
    for (const auto& a : assets) {
        append("TVKASST", {{"CODE", a.code}, {"SERIALNO", a.serial}, {"PRODUCTNO", a.product}});
        // Ownership is a row apart from the asset, joined by the asset's code and valid from its
        // start date. The tests' today is 31 March 2024, so these have all begun.
        append("TVKASOW", {{"ASSETNO", a.code},
                           {"OWNER", a.owner},
                           {"STARTDT", QDate(2024, 1, 1)},
                           {"RTG", a.ready},
                           {"RESERVED", a.reserved}});
    }
    // Passes to the customer tomorrow: not offered today.
    append("TVKASST", {{"CODE", "00000007"}, {"SERIALNO", "G-TOMORROW"}, {"PRODUCTNO", "GAUGE"}});
    append("TVKASOW", {{"ASSETNO", "00000007"}, {"OWNER", "ABC"}, {"STARTDT", QDate(2024, 4, 1)}, {"RTG", true}});

    QStringList offered;
    QString chosen;
    SerialSetup serials{
        .customerCaption = [](const store::Row& header) { return "Select Assets From " + header.text("CUSTOMER"); },
        .pickAsset =
            [&](QWidget*) {
                // Emptied on each call, so the checks below see the list of the latest click only.
                offered.clear();
                // The part hands the picker no list: the assets on offer are already in the work
                // table TMPASST when pickAsset is called, and the picker reads them there.
                store::Table choice = store::Table::open(m.TEMPDIR, "TMPASST");
                choice.setOrder("TMPASST");
                choice.forEach([&](const store::Row& row) {
                    offered << row.text("SERIALNO").trimmed() + " " + row.text("OWNER").trimmed();
                    return true;
                });
                return chosen;
            }};
    LineForm form(kind(SaleItems, FormMode::Adding, {serialNumbersPart(serials)}), FormMode::Adding, &list());
    // The caption gets the customer code at its full field width, ABC and five blanks.
    EXPECT_EQ(support::child<QPushButton>(&form, "SelectCustomerAssets")->text(), "Select Assets From ABC     ");
    support::typeInto(&form, "PRODUCTNO", "GAUGE");
    // Left without a line break at its end, so that the part has to add one before the first
    // serial number it puts in.
    memo(&form, "SerialNos")->setPlainText("typed");
    chosen = QString("G-OK").leftJustified(15);
    EXPECT_TRUE(support::clickButton(&form, "SelectCustomerAssets"));
    EXPECT_EQ(offered, QStringList{"G-OK ABC"});
    EXPECT_EQ(memo(&form, "SerialNos")->toPlainText(), "typed\nG-OK           \n") << "on a line of its own";
    chosen = QString("G-OWN").leftJustified(15);
    EXPECT_TRUE(support::clickButton(&form, "SelectOwnAssets"));
    EXPECT_EQ(offered, (QStringList{"G-OWN OWN", "G-OWN2 OWN2"})) << "every self customer's";
    chosen.clear();  // Quit in the picker
    EXPECT_TRUE(support::clickButton(&form, "SelectOwnAssets"));
    // An empty answer from the picker leaves the text as it was after G-OWN.
    EXPECT_EQ(memo(&form, "SerialNos")->toPlainText(), "typed\nG-OK           \nG-OWN          \n");
    memo(&form, "SerialNos")->setPlainText(memo(&form, "SerialNos")->toPlainText() + "lower");
    // Capitals come with leaving the box, not with typing; the blanks behind the picked numbers
    // stay.
    form.part<SerialNumbersPart>()->boxLeft();
    EXPECT_EQ(memo(&form, "SerialNos")->toPlainText(), "TYPED\nG-OK           \nG-OWN          \nLOWER")
        << "capitals once the box is left";
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The box separates lines with a line feed alone, the stored text with carriage return and
    // line feed.
    EXPECT_EQ(line(SaleItems, "001").value("SERIALNOS").text(), "TYPED\r\nG-OK           \r\nG-OWN          \r\nLOWER");

    // Purchasing's form of the text: each line padded to 15, empty lines dropped.
    LineForm padded(kind(SaleItems, FormMode::Adding, {serialNumbersPart({.padded = true})}), FormMode::Adding,
                    &list());
    // The first line loses its leading blanks and is filled up to 15 characters, the blank line
    // goes, and the 18 characters of the last one are cut to 15. Each line kept ends in a line
    // break, the last one too.
    memo(&padded, "SerialNos")->setPlainText("  sn1\n\nWEMBA0000000000001");
    padded.part<SerialNumbersPart>()->boxLeft();
    EXPECT_TRUE(support::clickButton(&padded, "Save"));
    EXPECT_EQ(line(SaleItems, "002").value("SERIALNOS").text(), "SN1            \r\nWEMBA0000000000\r\n");

    // Saved before the box was left: stored in capitals all the same; after Save & Continue the
    // box shows the text as stored.
    LineForm next(kind(SaleItems, FormMode::Adding, {serialNumbersPart({.padded = true})}), FormMode::Adding, &list());
    // boxLeft is deliberately not called here, so the save has to bring the text into its stored
    // form itself.
    memo(&next, "SerialNos")->setPlainText("sn2\n");
    EXPECT_TRUE(support::clickButton(&next, "Continue"));
    EXPECT_EQ(line(SaleItems, "003").value("SERIALNOS").text(), "SN2            \r\n");
    EXPECT_EQ(memo(&next, "SerialNos")->toPlainText(), "SN2            \n");

    // A receipt's line: the box before the comment, without the asset buttons.
    LineForm bare(
        kind(SaleItems, FormMode::Adding,
             {serialNumbersPart({.pickAsset = {}, .assetButtons = false, .slot = LineSlot::AfterDescription})}),
        FormMode::Adding, &list());
    EXPECT_FALSE(bare.findChild<QPushButton*>("SelectCustomerAssets"));
    EXPECT_FALSE(bare.findChild<QPushButton*>("SelectOwnAssets"));
    // The tab order shows where the slot has put the box, since it follows the boxes through the
    // form.
    const QStringList chain = support::tabChain(&bare);
    EXPECT_LT(chain.indexOf("SerialNos"), chain.indexOf("Comments")) << chain.join(", ").toStdString();
    memo(&bare, "SerialNos")->setPlainText("sn2");
    bare.part<SerialNumbersPart>()->boxLeft();
    // Without padding, leaving the box changes the letters only: no blanks and no line break are
    // added.
    EXPECT_EQ(memo(&bare, "SerialNos")->toPlainText(), "SN2");
}

TEST_F(LineBlock, AUnitCostThatIsTypedTakesNoPriceFromTheProduct)
{
    // The same steps run twice. With SELLPRICE as the price field the product's 310.00 replaces
    // the typed 12.00; with no price field the typed cost stays.
    for (const auto& [field, expected] : {std::pair{"SELLPRICE", "310.00"}, std::pair{"", "12.00"}}) {
        SCOPED_TRACE(field);
        LineForm form(kind(SaleItems, FormMode::Adding, {pricingPart({.priceField = field})}), FormMode::Adding,
                      &list());
        // Typed before the product is left, so there is a value that the product's price could
        // overwrite.
        support::typeInto(&form, "UnitCost", "12.00");
        support::typeInto(&form, "PRODUCTNO", "GAUGE");
        form.productLeft();
        EXPECT_EQ(text(&form, "UnitCost"), expected);
    }
}

TEST_F(LineBlock, TheVatBandAndTheRateItStores)
{
    // The bands are the rows of TVKPM under designator V; PARAMCURR1 holds the rate that goes onto
    // the line.
    append(
        "TVKPM",
        {{"DESIGNATOR", "V"}, {"CODE", "S"}, {"DESCRIP", "Standard"}, {"PARAMCURR1", Decimal::fromString(u"17.50")}});
    append("TVKPM", {{"DESIGNATOR", "V"}, {"CODE", "Z"}, {"DESCRIP", "Zero"}, {"PARAMCURR1", Decimal(0)}});
    LineForm form(kind(SaleItems, FormMode::Adding, {vatBandPart()}), FormMode::Adding, &list());
    auto* band = support::child<QComboBox>(&form, "VatBand");
    EXPECT_EQ(band->count(), 2);
    EXPECT_EQ(form.part<VatBandPart>()->band(), "S") << "the document's band";
    EXPECT_TRUE(support::clickButton(&form, "Continue"));
    // The line keeps the rate itself beside the band.
    EXPECT_EQ(line(SaleItems, "001").value("VATRATE").number(), Decimal::fromString(u"17.50"));
    // On an editable combo box, setting the text does not change the selected entry. Both are
    // cleared, so that neither can still supply a band.
    band->setCurrentIndex(-1);
    band->setEditText("");
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: You must complete the VAT Band.");
    EXPECT_EQ(noteLines(1), QStringList{"ASA 001"});
    // A band typed in small letters is matched to Z and stored in capitals, filled to the field's
    // two characters.
    band->setEditText("z");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(line(SaleItems, "002").value("VATBAND").text(), "Z ");
    EXPECT_EQ(line(SaleItems, "002").value("VATRATE").number(), Decimal(0));
}

TEST_F(LineBlock, ATakenServedLineStartsTheBandAndDatesAgainAndKeepsItsPricesUntilTheCodeChanges)
{
    append("TVKPM", {{"DESIGNATOR", "V"}, {"CODE", "S"}, {"PARAMCURR1", Decimal(20)}});
    append("TVKPM", {{"DESIGNATOR", "V"}, {"CODE", "Z"}, {"PARAMCURR1", Decimal(0)}});
    addJobLine(7, RentalItems, "002", 5, 1, {{"PRODUCTNO", "GAUGE"}, {"UNITCOST", Decimal(12)}});
    // A rule that accepts whatever dates it gets and charges the plain day rate, so the dates
    // cannot be what stops a save in this test.
    const PeriodChargeRule anyPeriod = [](const Decimal& perDay, const Decimal&, const Decimal&, const QDate&,
                                          const QDate&, bool) {
        return PeriodCharge{perDay, "(Days)"};
    };
    // Here the link proposes the job line's whole quantity and also copies its unit cost. With the
    // remainder it would propose 5 - 1 = 4 instead of 5.
    LineKind rental = kind(RentalItems, FormMode::Adding,
                           {linkPart({.link = noteLink(), .proposeRemaining = false, .fills = {"UNITCOST"}}),
                            pricingPart(), vatBandPart(), hireDatesPart(anyPeriod)});
    rental.refill = ProductRefill::WhenChangedHere;
    rental.negativeQuantity = true;
    LineForm form(rental, FormMode::Adding, &list());
    auto* band = support::child<QComboBox>(&form, "VatBand");
    auto* start = support::child<DateBox>(&form, "StartDate");
    // Band and start date are moved off their starting values first; otherwise it would not show
    // that taking the job line sets them back.
    showVatBand(band, "Z");
    start->setDate({2024, 2, 10});
    support::typeInto(&form, "JobItemNo", "2");
    form.part<LinkPart>()->itemLeft(form);
    EXPECT_EQ(text(&form, "Qty"), "5.00") << "the served line's whole quantity";
    EXPECT_EQ(text(&form, "UnitCost"), "12.00");
    EXPECT_EQ(form.part<VatBandPart>()->band(), "S") << "the document's band again";
    EXPECT_EQ(start->date(), QDate(2024, 3, 1)) << "the first of this month again";
    // The job line brought GAUGE at 12.00. Leaving the box with the same code keeps that price, an
    // unknown code sets it to 0.00, and going back to GAUGE counts as a change and takes the
    // product's own 310.00.
    const struct {
        const char* code;
        const char* unitCost;
    } leaves[] = {{"GAUGE", "12.00"}, {"NOSUCH", "0.00"}, {"GAUGE", "310.00"}};
    for (const auto& c : leaves) {
        SCOPED_TRACE(c.code);
        support::typeInto(&form, "PRODUCTNO", c.code);
        form.productLeft();
        EXPECT_EQ(text(&form, "UnitCost"), c.unitCost) << "refilled only when the code was changed here";
    }
    support::typeInto(&form, "Qty", "-2");
    EXPECT_EQ(text(&form, "Qty"), "-2") << "a credit's quantity";
    // Q has no row among the bands. The save is refused as a whole and the cursor goes to the band
    // box to be put right.
    band->setEditText("Q");
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: The VAT Band 'Q' is not one of the VAT Rates - nothing was saved");
    EXPECT_EQ(form.focusWidget(), band);
    EXPECT_TRUE(noteLines(1).isEmpty());
    showVatBand(band, "S");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(line(RentalItems, "001").value("QTY").number(), Decimal(-2));
    EXPECT_EQ(line(RentalItems, "001").value("VATRATE").number(), Decimal(20));
}

TEST_F(LineBlock, HireDatesChargeThePeriodByTheKindsRule)
{
    // A rule of the test's own: every day of the period, the other charges once; no period ending
    // before it starts.
    const PeriodChargeRule rule = [](const Decimal& perDay, const Decimal& quantity, const Decimal& otherCharges,
                                     const QDate& start, const QDate& end, bool totalPrice) -> PeriodCharge {
        if (end < start)
            return {std::nullopt, {}, "The End Date is before the Start Date"};
        // Both the first and the last day count: 1 to 5 March is 4 days apart and 5 days of hire.
        const qint64 days = start.daysTo(end) + 1;
        // With a fixed price the unit cost is the whole charge; days, quantity and other charges
        // are left out.
        if (totalPrice)
            return {perDay, "(Fixed Price Only)"};
        return {(Decimal(days) * perDay * quantity + otherCharges * quantity).rounded(2),
                QString("(%1 Days)").arg(days)};
    };
    LineForm form(kind(RentalItems, FormMode::Adding,
                       {pricingPart({.unitCaption = "Per Day"}), otherChargesPart(), hireDatesPart(rule)}),
                  FormMode::Adding, &list());
    auto* start = support::child<DateBox>(&form, "StartDate");
    auto* end = support::child<DateBox>(&form, "EndDate");
    EXPECT_EQ(start->date(), QDate(2024, 3, 1)) << "the first of this month";
    EXPECT_EQ(end->date(), QDate(2024, 3, 31)) << "today";
    EXPECT_TRUE(form.findChild<QWidget*>("ECalendar"));
    start->setDate({2024, 3, 1});
    end->setDate({2024, 3, 5});
    support::typeInto(&form, "UnitCost", "10");
    support::typeInto(&form, "Qty", "2");
    support::typeInto(&form, "MobCost", "50");
    // Typing alone does not count as a finished entry, so the test asks for the new total: 5 days
    // at 10 for 2 pieces is 100, and other charges of 50 for each piece add another 100.
    form.recalculate();
    EXPECT_EQ(text(&form, "TotalCost"), "200.00");
    EXPECT_EQ(support::child<QLabel>(&form, "DayCaption")->text(), "(5 Days)");
    // Ticking the box works out the total by itself; no recalculate() is called before the next
    // check.
    support::child<QCheckBox>(&form, "FixedPrice")->setChecked(true);
    EXPECT_EQ(text(&form, "TotalCost"), "10.00");
    EXPECT_EQ(support::child<QLabel>(&form, "DayCaption")->text(), "(Fixed Price Only)");

    end->setDate({2024, 2, 28});
    form.recalculate();
    // A refused period empties the total, so no old amount is left standing beside dates it does
    // not fit.
    EXPECT_EQ(text(&form, "TotalCost"), "");
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The list holds one message only: the recalculation above met the same refusal without
    // showing it, and the save reports it.
    EXPECT_EQ(messages(), QStringList{"Problem: The End Date is before the Start Date"})
        << "the rule's refusal, said once";
    EXPECT_TRUE(noteLines(1).isEmpty());

    end->setDate({2024, 3, 5});
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    const store::Values saved = line(RentalItems, "001");
    // The fixed price is still ticked, so 10 is stored, although the total was blank after the
    // refusal and the test did not ask for a new one.
    EXPECT_EQ(saved.value("TOTALCOST").number(), Decimal(10));
    EXPECT_EQ(saved.value("STARTDT").date(), QDate(2024, 3, 1));
    EXPECT_EQ(saved.value("ENDDT").date(), QDate(2024, 3, 5));
}

}  // namespace
