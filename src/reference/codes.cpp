/*
 * Lists one designator's rows of TVKPM in a grid and adds, edits, deletes and prints them.
 * CodeTable opens or borrows the table, filters it and takes the filter off at the end. The list
 * and its forms work on that one table object, so they share its order, filter and current row: a
 * form starts from the row the list stands on, and a step that moves the table has to bring it
 * back or choose where it ends.
 */
#include "reference/codes.h"

#include "common/text.h"

#include "common/globals.h"
#include "platform/services.h"
#include "report/report.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QDir>

namespace {

const QString Params = QStringLiteral("TVKPM");

// The code's part of the index key, which save() puts after the designator; 2 is also the length
// of the code box.
QString codeKey(const QString& code) { return fieldKey(code, 2); }

QString account(const store::Row& row) { return row.text(QStringLiteral("PARAMTEXT1")).left(5); }

QList<GridColumn> columns(CodeList::Kind kind, const QString& designator)
{
    // Ticking a row takes the tick from the row that had it; unticking leaves no default.
    auto setDefault = [designator](store::Table& table, const store::Value& value) {
        // Read before the loop, which moves the table off the row being ticked.
        const QString code = table.text(QStringLiteral("CODE"));
        store::Transaction transaction(table);
        // The list's filter confines the loop to one designator, so ticking a VAT band leaves the
        // default nominal code alone.
        table.forEach([&](const store::Row&) {
            table.put(QStringLiteral("DEFAULT"), false);
            return true;
        });
        // The seek stands first in the condition so that the table returns to the edited row even
        // when the tick was taken off.
        if (table.seek(designator + code) && value.logical())
            table.put(QStringLiteral("DEFAULT"), true);
        transaction.commit();
    };
    QList<GridColumn> list{
        {"CODE", "Code", 50, false, {}, Qt::AlignCenter},
        {"DESCRIP", "Description", 240, true},
        {"DEFAULT", "Default", 60, true, {}, Qt::AlignCenter, {}, false, setDefault},
    };
    if (kind == CodeList::Kind::Vat) {
        // The mask allows two digits on each side of the point: 20, 17.5 and an empty rate pass,
        // 100 does not.
        list << GridColumn{"PARAMCURR1",
                           "% Rate",
                           70,
                           true,
                           {},
                           Qt::AlignRight | Qt::AlignVCenter,
                           QStringLiteral("\\d{0,2}(\\.\\d{0,2})?")};
        list << GridColumn{"MAPPEDTO", "Sage", 50, true, {}, Qt::AlignCenter, QStringLiteral("([A-Za-z]\\d?)?"), true};
    } else {
        list << GridColumn{"PARAMTEXT1", "Nominal", 70, false, account};
    }
    return list;
}

}  // namespace

// The members are initialised in the order of their declaration, so openedHere_ has TVKPM open
// before opened() looks it up.
CodeTable::CodeTable(const QString& designator)
    : designator_(designator), openedHere_({Params}, m.DATALOCATION), codes_(&opened(Params))
{
    codes_->setOrder(Params);
    codes_->setFilter(
        [designator](const store::Row& row) { return row.text(QStringLiteral("DESIGNATOR")) == designator; });
    codes_->top();
}

// The table is looked up by name and not through codes_, so one already closed is passed over.
// This body runs before openedHere_ is destroyed, while a table opened here is still open.
CodeTable::~CodeTable()
{
    // The caller's table goes back to showing every row; one opened here closes.
    if (store::Table* codes = store::tables().find(Params))
        codes->setFilter({});
}

// CodeTable has to stay the first base: ListForm's arguments use codes() and designator_, which it
// sets up.
CodeList::CodeList(Kind kind, const QString& heading, QWidget* parent)
    : CodeTable(kind == Kind::Vat ? QStringLiteral("V") : QStringLiteral("N")),
      ListForm(kind == Kind::Vat ? QStringLiteral("VCODES") : QStringLiteral("NCODES"),
               kind == Kind::Vat ? QStringLiteral("VAT Rates") : QStringLiteral("Accounts Nominal Codes"), heading,
               codes(), columns(kind, designator_), parent),
      kind_(kind)
{
    addButton(QStringLiteral("AddCode"), QStringLiteral("\\<Add Code"), [this] { addCode(); });
    if (kind == Kind::Nominal)
        addButton(QStringLiteral("EditCode"), QStringLiteral("\\<Edit Code"), [this] { editCode(); });
    addButton(QStringLiteral("Delete"), QStringLiteral("\\<Delete"), [this] { deleteCode(); });
    addPrintButton([this] { print(); });
}

void CodeList::deleteCode()
{
    store::Table& table = codes();
    if (table.eof())
        return;
    removeKeepingNeighbour(table);
    redraw();
}

void CodeList::addCode()
{
    if (kind_ == Kind::Vat)
        openChild<ADDVCODE>(codes(), designator_, QStringLiteral("VAT Rates"));
    else
        openChild<ADDNCODE>(codes(), designator_, QStringLiteral("Accounts Nominal Codes"));
}

void CodeList::editCode() { openChild<EDITNCODE>(codes(), designator_, QStringLiteral("Edit Accounts Nominal Codes")); }

void CodeList::print()
{
    store::Table& table = codes();
    const std::int64_t recno = table.recno();
    QList<QVariantMap> lines;
    table.forEach([&](const store::Row& row) {
        lines << QVariantMap{
            {"CODE", row.text("CODE")},
            {"DESCRIP", withoutTrailingBlanks(row.text("DESCRIP"))},
            {"DEFAULT", row.logical("DEFAULT") ? QStringLiteral("Yes") : QString()},
            {"PARAMCURR1", row.number("PARAMCURR1").toString(2)},
            {"MAPPEDTO", row.text("MAPPEDTO")},
            {"PARAMTEXT1", account(row)},
        };
        return true;
    });
    // The loop has moved the table. A record number above recordCount() names no row, so the place
    // is restored only when there is one.
    if (recno <= table.recordCount())
        table.go(recno);
    report::preview(
        {kind_ == Kind::Vat ? QStringLiteral("VCODES") : QStringLiteral("NCODES"), {{"TITLE", windowTitle()}}, lines},
        this);
    QDir::setCurrent(m.DATALOCATION);
    redraw();
}

CodeForm::CodeForm(Kind kind, store::Table& codes, const QString& designator, const QString& heading, QWidget* parent)
    : EditForm(kind == Kind::EditNominal ? FormMode::Editing : FormMode::Adding,
               kind == Kind::AddVat       ? QStringLiteral("ADDVCODE")
               : kind == Kind::AddNominal ? QStringLiteral("ADDNCODE")
                                          : QStringLiteral("EDITNCODE"),
               kind == Kind::EditNominal ? QStringLiteral("Modify Code") : QStringLiteral("Add Code"), heading,
               kind == Kind::AddVat       ? QStringLiteral("\\<Save New VAT Rate")
               : kind == Kind::AddNominal ? QStringLiteral("\\<Save New Nominal Code")
                                          : QStringLiteral("\\<Save Changes to Nominal Code"),
               parent),
      kind_(kind), codes_(codes), designator_(designator)
{
    code_ = kind == Kind::EditNominal ? addFixed(QStringLiteral("Code"), QStringLiteral("Code"))
                                      : addText(QStringLiteral("Code"), QStringLiteral("Code"), 2, true);
    description_ = addText(QStringLiteral("Description"), QStringLiteral("Description"), 30);
    if (kind == Kind::AddVat)
        value_ = addMasked(QStringLiteral("Rate"), QStringLiteral("Rate"), QStringLiteral("\\d{0,2}(\\.\\d{0,2})?"));
    else
        value_ = addMasked(QStringLiteral("Nominal"), QStringLiteral("Nominal "), QStringLiteral("\\d{0,5}"));

    // A copy of the list's current row; blank on an empty list.
    if (!codes.eof()) {
        // The add forms copy the code as well, so it has to be changed before saving, or the key
        // is one that already exists.
        code_->setText(withoutTrailingBlanks(codes.text("CODE")));
        description_->setText(withoutTrailingBlanks(codes.text("DESCRIP")));
        value_->setText(kind == Kind::AddVat ? codes.number("PARAMCURR1").toString(2) : account(codes));
    }
}

bool CodeForm::save()
{
    const QString value = kind_ == Kind::AddVat ? QStringLiteral("PARAMCURR1") : QStringLiteral("PARAMTEXT1");
    // The form writes only the description and the rate or account; DEFAULT and MAPPEDTO are left
    // to the list's grid.
    store::Values row{{"DESCRIP", description_->text()}};
    if (kind_ == Kind::AddVat)
        row.insert(value, store::Decimal::parse(value_->text()).value_or(store::Decimal()));
    else
        row.insert(value, value_->text());
    // The designator leads the key, so the same code can stand once under V and once under N.
    if (keyedSave(
            {codes_, designator_ + codeKey(code_->text()), row, {{"DESIGNATOR", designator_}, {"CODE", code_->text()}}},
            {QStringLiteral("Sorry - Code Already exists"), QStringLiteral("Sorry - Code Seems to have Vanished")}))
        return true;
    // After a refused save the table stands on the list's first row, not on the row the form was
    // filled from.
    codes_.top();
    return false;
}
