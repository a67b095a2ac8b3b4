// The keyboard of every despatch form (its Tab chain, opening focus, fit to the screen and own
// access keys, from the table in tests/support) and a picture of each to look at.

#include "fixture.h"

#include "despatch/despatchfinder.h"
#include "despatch/despatchforms.h"
#include "despatch/despatchitems.h"
#include "despatch/proforma.h"
#include "despatch/proformarules.h"
#include "support/keyboard.h"

#include <memory>

using namespace despatchtest;

namespace {

// Adds nothing to the fixture; it only gives the test a suite name of its own.
class KeyboardTest : public DespatchTest {};

TEST_F(KeyboardTest, EveryDespatchFormKeepsItsKeyboard)
{
    addJob(7, {{"CONTACT", "BOB"}});
    addNote(1,
            {{"JOBNO", documentNumber(7)}, {"CONTACT", "BOB"}, {"WELL", "NORTH 3"}, {"DATERAISED", QDate(2024, 3, 1)}});
    addNoteLine(1, SaleItems, "001", {{"PRODUCTNO", "PUMP"}, {"DESCRIP", "Mud pump"}, {"SERIALNOS", "SN1\r\nSN2"}});
    addNoteLine(1, RentalItems, "001", {{"PRODUCTNO", "GEN"}, {"DESCRIP", "Generator 20kVA"}});
    // Opened before the pricing and handed to the forms below, so it has to outlive them all.
    despatch::DESPATCHES list;
    ASSERT_EQ(despatch::priceProforma(), "");
    // Factories rather than finished forms, so that each one is built only at its turn.
    // CREATEDESPATCH comes twice because it can be opened with or without a job number, and a
    // given job fills and locks its job box.
    const std::vector<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> forms = {
        {"DESPATCHES", [] { return std::make_unique<despatch::DESPATCHES>(); }},
        {"CREATEDESPATCH", [&] { return std::make_unique<despatch::CREATEDESPATCH>(&list); }},
        {"CREATEDESPATCH-job", [&] { return std::make_unique<despatch::CREATEDESPATCH>(documentNumber(7), &list); }},
        {"EDITDESPATCH", [&] { return std::make_unique<despatch::EDITDESPATCH>(&list); }},
        {"ADDDESPATCHRENTITEM", [&] { return std::make_unique<despatch::ADDDESPATCHRENTITEM>(&list); }},
        {"EDITDESPATCHSALEITEM", [&] { return std::make_unique<despatch::EDITDESPATCHSALEITEM>(&list); }},
        {"EDITDESPATCHRENTITEM", [&] { return std::make_unique<despatch::EDITDESPATCHRENTITEM>(&list); }},
        {"FINDDESPATCH", [&] { return std::make_unique<despatch::FINDDESPATCH>(&list); }},
    };
    for (const auto& [name, open] : forms) {
        // The checks are shared by all the forms, so a failure has to say which one it belongs to.
        SCOPED_TRACE(name.toStdString());
        // Destroyed at the end of each turn, so apart from `list` no earlier form is still open
        // while the next one's keyboard is checked.
        std::unique_ptr<QWidget> form = open();
        support::expectKeyboard(form.get());
        support::grabPng(form.get(), "/tmp/tarvik-despatch", name);
    }
}

}  // namespace
