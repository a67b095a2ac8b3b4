/*
 * Builds the details form for a customer or a supplier and writes the record when it is saved. The
 * kind picks the table, tag and name column, so one constructor serves both. Each box is bound to
 * a column; an edit form is then filled from the company table's current row, so its opener must
 * have that table open and placed. Saving checks the code and the accounts address, passes the
 * bound values to keyedSave, and leaves the stored code in m.NAMEREF.
 */
#include "common/text.h"
#include "reference/companies.h"

#include "platform/services.h"
#include "reference/codebox.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The box's drop-down list: the VAT bands ("V") or nominal codes ("N") of TVKPM in code order.
void listParameters(CodeBox* box, const QString& designator)
{
    store::Table parameters = store::Table::open(m.DATALOCATION, "TVKPM");
    parameters.setOrder("TVKPM");
    // The seek lands on the designator's first row and the scan goes on from there. If no row has
    // the designator, the box gets no codes.
    if (parameters.seek(designator))
        parameters.scan([&](const store::Row& row) {
            // The order keeps equal designators together, so the first different one ends the
            // list: a scan for "N" stops at the first row that is not "N".
            if (row.text("DESIGNATOR") != designator)
                return false;
            box->addCode(withoutTrailingBlanks(row.text("CODE")), withoutTrailingBlanks(row.text("DESCRIP")));
            return true;
        });
}

void listCurrencies(CodeBox* box)
{
    store::Table currencies = store::Table::open(m.DATALOCATION, "TVKCURR");
    currencies.setOrder("TVKCURR1");
    currencies.forEach([&](const store::Row& row) {
        box->addCode(withoutTrailingBlanks(row.text("CODE")), withoutTrailingBlanks(row.text("DESCRIP")));
        return true;
    });
}

QPlainTextEdit* addressBox(const QString& name, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Tab moves to the next field instead of putting a tab character into the address.
    box->setTabChangesFocus(true);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(36, u'M')));
    box->setMaximumHeight(box->fontMetrics().height() * 7);
    return box;
}

}  // namespace

CompanyForm::CompanyForm(CompanyKind kind, bool adding, QWidget* parent)
    : EditForm(adding ? FormMode::Adding : FormMode::Editing,
               QString(adding ? "ADD" : "EDIT") + (kind == CompanyKind::Customer ? "CUSTOMER" : "SUPPLIER"),
               formCaption(kind, adding, "Details"), formCaption(kind, adding, "Details"),
               adding ? "\\<Save & Stop" : "\\<Save Changes", parent),
      kind_(kind)
{
    const CompanyTables& tables = companyTables(kind);
    code_ = addText("NameRef", "Ref. Code", 8, true);
    name_ = addText(tables.nameField, tables.nameLabel, 30, true);
    selectOnEntry(code_);
    selectOnEntry(name_);
    bind("CODE", code_, {.upperCase = true});
    bind(tables.nameField, name_, {.upperCase = true});

    auto* frame = new QTabWidget(this);
    frame->setObjectName("FRAME");
    auto* page = new QWidget(frame);
    page->setObjectName("Address");
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    frame->addTab(page, "Address && Contacts");
    auto* fields = new QFormLayout(page);
    invoiceAddress_ = addressBox("InvAddress", page);
    siteAddress_ = addressBox("DelAddress", page);
    fields->addRow("Accounts / H.O. Address", invoiceAddress_);
    fields->addRow("Site Address", siteAddress_);
    bind("INVADDRESS", invoiceAddress_);
    bind("DELADDRESS", siteAddress_);
    // A one-time copy that replaces the site address already there; later changes to the accounts
    // address do not follow.
    fields->addRow("", formButton(page, "CopyAddress", "Copy Accounts / H.O. Address to Site Address",
                                  [this] { siteAddress_->setPlainText(invoiceAddress_->toPlainText()); }));
    auto addCodeBox = [&](const QString& name, const QString& label, const QString& field, int width) {
        auto* box = new CodeBox(name, width, page);
        fields->addRow(label, box);
        // A CodeBox is bound through a pair of functions, one loading the trimmed column and one
        // giving the code back in upper case. They run after this lambda has returned, so box and
        // field are captured by value.
        bind(
            field, [box, field](const store::Row& row) { box->setCode(withoutTrailingBlanks(row.text(field))); },
            [box] { return store::Value(box->code().toUpper()); });
        return box;
    };
    listParameters(addCodeBox("VAT", "VAT Band", "VAT", 2), "V");
    // A customer has separate nominal codes for sales and rental, a supplier just one; both choose
    // from the same "N" list.
    if (kind == CompanyKind::Customer) {
        listParameters(addCodeBox("SaleNom", "A/C Nominal Code For Sales", "SALENOM", 2), "N");
        listParameters(addCodeBox("RentNom", "A/C Nominal Code for Rental", "RENTNOM", 2), "N");
    } else {
        listParameters(addCodeBox("Nominal", "A/C Nominal Code", "NOMINAL", 2), "N");
    }
    listCurrencies(addCodeBox("Currency", "Currency", "CURRENCY", 3));
    addRow("", frame);

    // An add form leaves before the fill, so nothing of the current company is carried into it.
    if (adding) {
        addSaveAndContinue();
        code_->setFocus();
        return;
    }
    fill(store::tables().get(tables.table));
    // The code is the key by which the save finds the row, so it cannot be changed while editing.
    code_->setEnabled(false);
    name_->setFocus();
}

bool CompanyForm::save()
{
    const QString code = code_->text().toUpper();
    if (code.trimmed().isEmpty()) {
        platform::tell("Error", "Company Ref. Must Be Entered");
        // When editing, the code box is disabled and could not take the focus.
        if (adding())
            code_->setFocus();
        return false;
    }
    if (invoiceAddress_->toPlainText().trimmed().isEmpty()) {
        platform::tell("Problem", "You Must Complete the Accounts / H.O. Address");
        invoiceAddress_->setFocus();
        return false;
    }
    const CompanyTables& tables = companyTables(kind_);
    store::Table& companies = store::tables().get(tables.table);
    // The padded code is a key of this tag, so the order must be set before keyedSave looks it up.
    companies.setOrder(tables.tag);
    if (!keyedSave({companies, paddedCode(code), values({"CODE"}), {{"CODE", code}}},
                   {"Company Ref. Already Exists", "Company Ref. has been deleted"}))
        return false;
    // Taken from the table's row, not from the box, so it is the code as stored.
    m.NAMEREF = companies.text("CODE");
    return true;
}
