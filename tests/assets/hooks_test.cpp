// The register reached as the program reaches it: the hooks main() installs, and the main menu
// that builds the work tables they carry.

#include "fixture.h"

#include "assets/assetsearch.h"
#include "shell/main_menu.h"
#include "support/modal_driver.h"
#include "support/programhooks.h"
#include "support/widgets.h"

#include <QDialog>

using assets::ASSETREGISTER;

namespace {

// Opens the main menu, goes from there to the register and on to the finder, and checks that the
// asset chosen last is the one the register stands on.
class ProgramHooks : public assettest::AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        asset("00000001", "A1", "PUMP", "Mud pump");
        asset("00000002", "B1", "VALVE", "Gate valve");
        period("00000002", "ACME", {2024, 1, 1}, "Rig 7");
        m.PROJECT = "RIG_7     ";
    }

    // As a member it exists before SetUp runs and outlasts the menu, which is given its window.
    support::ProgramHooks hooks;
};

TEST_F(ProgramHooks, FindAssetsFromTheRegisterChoosesTheRegistersAsset)
{
    MENUMAIN menu(&hooks.window);
    ASSERT_TRUE(menu.openingSteps());
    support::ModalDriver driver;
    QString chosen;
    // Each dialog is expected before the click that opens it, because the click returns only when
    // the dialog closes. The finder's expectation is nested for the same reason.
    driver.expect<QDialog>("ASSETREGISTER", [&](QDialog* dialog) {
        auto* list = static_cast<ASSETREGISTER*>(dialog);
        driver.expect<QDialog>("FINDASSETS", [&](QDialog* finder) {
            // The text occurs in B1's period, not in its description, so the hit has to come
            // through the periods.
            support::typeInto(finder, "SearchFor", "rig 7");
            EXPECT_TRUE(support::clickButton(finder, "SrchBack"));
            EXPECT_EQ(support::cell(static_cast<assets::FINDASSETS*>(finder)->grid(), 0, 1), "B1");
            EXPECT_TRUE(support::clickButton(finder, "Select"));
        });
        EXPECT_TRUE(support::clickButton(list, "Find"));
        chosen = list->table().text("SERIALNO").trimmed();
        list->reject();
    });
    EXPECT_TRUE(support::clickButton(&menu, "AssetRegister"));
    EXPECT_EQ(chosen, "B1");
    // A dialog that never opened would leave its checks unrun, and this is where that shows.
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(world.messages.shown().empty()) << world.messages.shown().front().text.toStdString();
}

}  // namespace
