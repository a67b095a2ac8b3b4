// A return note's take-remaining as a table of a job's lines: what went out and has not come back
// is taken, numbered from 001, and RETURNED rises by it; goods that never left stay; a second run
// takes nothing.

#include "despatch/returnrules.h"

#include "common/opentables.h"
#include "return_fixture.h"

using namespace returnstest;

namespace {

class ReturnRules : public ReturnsTest {};

TEST_F(ReturnRules, TakeRemainingBringsBackWhatIsStillOut)
{
    append("TVKPROD", {{"CODE", "KEEP"}, {"SENDABLE", false}});
    append("TVKPROD", {{"CODE", "SEND"}, {"SENDABLE", true}});
    const struct {
        const char* type;
        const char* itemNo;
        int qty;
        int delivered;
        int returned;
        const char* product;
        int returnedAfter;
    } jobLines[] = {
        {"BRE", "001", 5, 2, 0, "", 2},  // part delivered: only what went out
        {"BRE", "002", 5, 5, 2, "SEND", 5},  // partly back
        {"BRE", "003", 3, 0, 0, "", 0},  // never left
        {"BRE", "004", 2, 2, 2, "", 2},  // all back
        {"BRE", "005", 1, 1, 0, "KEEP", 0},  // not despatchable
        {"BRE", "006", 1, 3, 0, "NOSUCH", 3},  // more out than ordered, a product the catalogue lacks
        {"BRE", "007", 4, 1, 2, "", 2},  // more back than went out
        {"ASA", "001", 5, 5, 0, "", 0},  // sale lines never come back
    };
    for (const auto& line : jobLines)
        addJobLine(7, line.type, line.itemNo, line.qty, line.delivered, line.returned, {{"PRODUCTNO", line.product}});
    TablesOpenedHere tables({"TVKRTDT", "TVKJSDT", "TVKPROD"}, m.DATALOCATION);

    const QList<store::Values> taken = takeRemaining(despatch::returnTakeRemaining(), despatch::returnDocument(),
                                                     documentNumber(1), documentNumber(7));
    EXPECT_EQ(taken.size(), 3);
    EXPECT_EQ(lines(1), (QStringList{"001 001 2", "002 002 3", "003 006 3"}));
    for (const auto& line : jobLines)
        EXPECT_EQ(returned(7, line.itemNo, line.type), n(line.returnedAfter)) << line.type << line.itemNo;

    takeRemaining(despatch::returnTakeRemaining(), despatch::returnDocument(), documentNumber(2), documentNumber(7));
    EXPECT_TRUE(lines(2).isEmpty()) << "a second run finds nothing still out";
}

TEST_F(ReturnRules, StillOutIsNeverBelowNothing)
{
    const struct {
        int delivered;
        int returned;
        int out;
    } cases[] = {{2, 0, 2}, {5, 2, 3}, {0, 0, 0}, {2, 2, 0}, {1, 3, 0}};
    for (const auto& c : cases) {
        store::Values line{{"DELIVERED", n(c.delivered)}, {"RETURNED", n(c.returned)}};
        struct Line : store::Row {
            const store::Values& values;
            explicit Line(const store::Values& v) : values(v) {}
            store::Value value(const QString& field) const override { return values.value(field); }
            std::int64_t recno() const override { return 0; }
        } row(line);
        EXPECT_EQ(despatch::stillOut(row), n(c.out)) << c.delivered << " out, " << c.returned << " back";
    }
}

}  // namespace
