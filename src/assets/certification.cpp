/*
 * Maintains the certification codes and the certificates of one asset. The certificate list shows
 * TMPCERT, a work copy, while adding, editing and deleting go through the functions of the
 * certification rules. Comments typed below the list are written to TMPCERT and TVKCERT directly,
 * when the box loses the focus and before another form opens from the list. Adding and editing
 * share one form, which can pick its type from SELCTYPES; m.CTYPE carries the type there and back.
 */
#include "assets/certification.h"

#include "assets/assetwidgets.h"
#include "assets/certificationrules.h"
#include "attachments/attachments.h"
#include "common/datebox.h"
#include "common/globals.h"
#include "common/params.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace assets {

namespace {

// The row holds only the type, so the description is looked up: a type "AB" described as "Annual"
// shows as "AB - Annual".
QString typeCaption(const store::Row& row)
{
    const QString type = row.text("CTYPE");
    return type + " - " + withoutTrailingBlanks(GETDESCBYREF("C", type));
}

// The code column is read-only in both lists; only the description follows `editable`, which the
// selection list sets to false.
QList<GridColumn> codeColumns(bool editable)
{
    return {{"CODE", "Code", 50, false, {}, Qt::AlignCenter}, {"DESCRIP", "Description", 240, editable}};
}

}  // namespace

// Certification codes -----------------------------------------------------------------------------

CertificationCodeTables::CertificationCodeTables() : CodeTable("C"), openedHere_({"TVKCERT"}, m.DATALOCATION) {}

CCODES::CCODES(QWidget* parent)
    : ListForm("CCODES", "Certification Codes", "Certification Codes", codes(), codeColumns(true), parent)
{
    addButton("AddCode", "\\<Add Code", [this] { addCode(); });
    addButton("Delete", "\\<Delete", [this] { deleteCode(); });
}

int CCODES::exec()
{
    // The hub's page is not the only way in: the right is tested here too.
    if (!m.SUPERUSER) {
        problem("Sorry - only a superuser can keep the Certification Codes");
        return Rejected;
    }
    return ListForm::exec();
}

void CCODES::addCode() { openChild<ADDCCODE>(codes()); }

void CCODES::deleteCode()
{
    // A code still used by certificates is the one refusal told to the user; the list is redrawn
    // in either case.
    if (deleteCertificationCode(codes()) == CodeRefusal::InUse)
        problem("Unable to delete Certificates Exist");
    redraw();
}

ADDCCODE::ADDCCODE(store::Table& codes, QWidget* parent)
    : EditForm(FormMode::Adding, "ADDCCODE", "Add Certification Code", "Add Certification Code",
               "\\<Save New Certification Code", parent),
      codes_(codes)
{
    code_ = addText("Code", "Code", 2, true);
    description_ = addText("Description", "Description", 30);
    // The list's current row is a starting point to type over.
    if (!codes.eof()) {
        // The padding is cut off so that it does not count as typed text in the boxes.
        code_->setText(withoutTrailingBlanks(codes.text("CODE")));
        description_->setText(withoutTrailingBlanks(codes.text("DESCRIP")));
    }
}

bool ADDCCODE::save()
{
    if (addCertificationCode(codes_, code_->text(), description_->text()) == CodeRefusal::None)
        return true;
    codes_.top();
    problem("Sorry - Code Already exists", "Error");
    return false;
}

SELCTYPES::SELCTYPES(QWidget* parent)
    : CodeTable("C"), ListForm("SELCTYPES", "Select Certification Type", "Select Certification Type", codes(),
                               codeColumns(false), parent)
{
    store::Table& list = codes();
    // The key is the letter C and the type padded to two, so "A" is sought as "CA" and one blank.
    // A blank or unknown type starts the list at its top.
    if (m.CTYPE.trimmed().isEmpty() || !list.seek("C" + fieldKey(m.CTYPE, 2)))
        list.top();
    addPicker({.select =
                   [this] {
                       // On an empty list the answer is two blanks, which chooseType() trims and
                       // takes as no choice.
                       m.CTYPE = table().eof() ? QStringLiteral("  ") : table().text("CODE");
                       return true;
                   },
               .nothingChosen = [] { m.CTYPE.clear(); }});
    redraw();
}

// Certificates ----------------------------------------------------------------------------------

CERTIFICATION::CERTIFICATION(const QString& asset, QWidget* parent)
    : ListForm("CERTIFICATION", "Certification", "Certification", opened("TMPCERT"),
               {{"", "Certification Type", 260, false, typeCaption}, {"DATE", "Date", 90}, {"RENEW", "Renew By", 90}},
               parent),
      asset_(asset)
{
    addGridLabel("\\<Grid");
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel("Comments", box);
    comments_ = new QPlainTextEdit(box);
    comments_->setObjectName("Comments");
    comments_->setTabChangesFocus(true);
    // Lets eventFilter() see the box lose the focus, which is what saves the comments.
    comments_->installEventFilter(this);
    label->setBuddy(comments_);
    layout->addWidget(label);
    layout->addWidget(comments_);
    layout->addWidget(
        new QLabel("Note: You must have at least one item of certification to be able to enter comments.", box));
    addBelowGrid(box);

    addButton("AddCertification", "\\<Add Certification", [this] { addCertificate(); });
    needsRow(addButton("EditCertification", "\\<Edit Certification", [this] { editCertificate(); }));
    needsRow(addButton("DeleteCertification", "\\<Delete Certification", [this] { deleteCertificate(); }));
    // Without a certificate there is nothing to attach to.
    attachments_ = addButton("Attachments", "\\<Attachments", [this] { attachments(); });
    needsRow(attachments_);
    table().top();
    // Set only now that the comment box and the attachments button exist, since followRow() uses
    // both.
    onRowChanged([this] { followRow(); });
    redraw();
}

bool CERTIFICATION::eventFilter(QObject* watched, QEvent* event)
{
    // Saving happens on the side: the event still goes to the base class, so the box reacts to it
    // as usual.
    if (watched == comments_ && event->type() == QEvent::FocusOut)
        saveComments();
    return ListForm::eventFilter(watched, event);
}

void CERTIFICATION::followRow()
{
    store::Table& work = table();
    const bool any = !work.eof();
    // Notes which record the text in the box belongs to, because the table may stand on another
    // row when the text is saved. 0 stands for no record.
    commentsRow_ = any ? work.recno() : 0;
    comments_->setPlainText(any ? withLineFeeds(work.text("COMMENTS")) : QString());
    // Without a certificate the box is empty and disabled, so no text can be typed that has no row
    // to go to.
    comments_->setEnabled(any);
    // The star shows that the certificate has attachments. `any` is tested first, so no code is
    // read when there is no row.
    attachments_->setText(accessKeys(any && attachments::hasAttachments("CER", work.text("CODE")) ? "\\<Attachments *"
                                                                                                  : "\\<Attachments"));
}

void CERTIFICATION::saveComments()
{
    store::Table& work = table();
    if (commentsRow_ == 0)
        return;
    // The text belongs to commentsRow_ and not to the current row, so the table goes there for the
    // writing and returns afterwards.
    store::KeepPlace place(work);
    work.go(commentsRow_);
    if (work.eof())
        return;
    // The box separates lines with bare line feeds, while the tables get carriage return and line
    // feed. Blanks and empty lines at both ends are dropped.
    const QString text = comments_->toPlainText().trimmed().replace("\n", "\r\n");
    // The focus often leaves without any typing; equal text is not written again.
    if (withoutTrailingBlanks(work.text("COMMENTS")) == text)
        return;
    work.put("COMMENTS", text);
    store::Table& certificates = opened("TVKCERT");
    store::KeepPlace certificatesPlace(certificates);
    certificates.setOrder("TVKCERT1");
    // The stored certificate is found by its code. If it has gone, only the work copy keeps the
    // text.
    if (certificates.seek(work.text("CODE")))
        certificates.put("COMMENTS", text);
}

void CERTIFICATION::addCertificate()
{
    saveComments();
    openChild<CERTIFICATIONADD>(asset_);
}

void CERTIFICATION::editCertificate()
{
    if (!hasRow())
        return;
    // The edit form fills itself from TMPCERT, so a comment just typed has to be there before it
    // opens.
    saveComments();
    openChild<CERTIFICATIONEDIT>(asset_);
}

void CERTIFICATION::deleteCertificate()
{
    if (!hasRow())
        return;
    // The qualifier is needed: inside the class the plain name means this member, which takes no
    // argument. A refusal because of attachments is the only one told to the user.
    if (assets::deleteCertificate(table().text("CODE")) == CertificateRefusal::AttachmentsExist)
        problem("Unable to delete - Attachments Exist");
    redraw();
}

void CERTIFICATION::attachments()
{
    if (!hasRow())
        return;
    saveComments();
    attachments::showAttachments("CER", table().text("CODE"));
    redraw();
}

CertificateForm::CertificateForm(FormMode mode, const QString& asset, QWidget* parent)
    : EditForm(mode, mode == FormMode::Adding ? "CERTIFICATIONADD" : "CERTIFICATIONEDIT",
               mode == FormMode::Adding ? "Add Certification" : "Edit Certification",
               mode == FormMode::Adding ? "Add Certification" : "Edit Certification",
               mode == FormMode::Adding ? "Save & Done" : "Save", parent),
      asset_(asset)
{
    auto* typeRow = new QWidget(this);
    auto* row = new QHBoxLayout(typeRow);
    row->setContentsMargins(0, 0, 0, 0);
    type_ = new QLineEdit(typeRow);
    type_->setObjectName("CTYPE");
    type_->setMaxLength(2);
    type_->setMaximumWidth(type_->fontMetrics().horizontalAdvance("MMMM") + 12);
    forceCapitals(type_);
    type_->installEventFilter(this);
    auto* search = new QToolButton(typeRow);
    search->setObjectName("SelectType");
    search->setToolTip("Certification Types");
    search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(search, &QToolButton::clicked, this, [this] { chooseType(); });
    description_ = new QLineEdit(typeRow);
    description_->setObjectName("TypeDescription");
    // The description follows from the type, so it can be neither typed nor reached with the Tab
    // key.
    description_->setReadOnly(true);
    description_->setFocusPolicy(Qt::NoFocus);
    description_->setMaxLength(30);
    row->addWidget(type_);
    row->addWidget(search);
    row->addWidget(description_, 1);
    addRow("Certification Type", typeRow);
    DateBox* date = addDate("DATE", "Date ");
    DateBox* renew = addDate("RENEW", "Renew By");
    auto* comments = new QPlainTextEdit(this);
    comments->setObjectName("Comments");
    comments->setTabChangesFocus(true);
    addRow("Comment", comments);
    addRow("", new QLabel("(leave blank for 'future requirement)", this));

    // The controls are tied to their fields before fill() below puts the row's values into them.
    bind("CTYPE", type_, {.upperCase = true});
    bind("DATE", date);
    bind("RENEW", renew);
    bind("COMMENTS", comments, LineBreaks::CarriageReturns);

    if (adding()) {
        addSaveAndContinue("Save & Continue", "SaveContinue");
    } else {
        const store::Table& work = opened("TMPCERT");
        if (!work.eof()) {
            fill(work);
            // The type and date as opened tell rewriteCertificate() which certificate is meant,
            // even when the user has changed both in the boxes.
            openedType_ = work.text("CTYPE");
            openedDate_ = work.date("DATE");
            // Looked up separately, as the description box is not bound to a field.
            description_->setText(withoutTrailingBlanks(GETDESCBYREF("C", openedType_)));
        }
    }
}

bool CertificateForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == type_ && event->type() == QEvent::FocusOut)
        typeLeft();
    return EditForm::eventFilter(watched, event);
}

void CertificateForm::typeLeft()
{
    if (!type_->text().trimmed().isEmpty())
        description_->setText(withoutTrailingBlanks(GETDESCBYREF("C", type_->text())));
}

void CertificateForm::chooseType()
{
    // m.CTYPE goes in as the row to start on and comes back as the choice. If it comes back blank,
    // the box keeps the type it had.
    m.CTYPE = type_->text();
    SELCTYPES(this).exec();
    if (!m.CTYPE.trimmed().isEmpty()) {
        type_->setText(m.CTYPE.trimmed());
        type_->setFocus();
        // Setting the text from code makes the box lose no focus, so the description has to be
        // looked up here.
        typeLeft();
    }
}

bool CertificateForm::save()
{
    // The type is the only entry insisted on here; the dates are passed on as they are, blank ones
    // included.
    if (type_->text().trimmed().isEmpty()) {
        problem("Sorry, you must complete the Certification Type");
        type_->setFocus();
        return false;
    }
    if (!adding() && opened("TMPCERT").eof())
        return true;  // nothing listed, nothing to change
    CertificateRefusal refusal = CertificateRefusal::None;
    if (adding())
        refusal = addCertificate(asset_, values()).refusal;
    else
        refusal = rewriteCertificate(asset_, openedType_, openedDate_, values());
    switch (refusal) {
    case CertificateRefusal::None:
        // The certificate now stands under its new type and date, so a further save from the same
        // form must look for it there.
        if (!adding()) {
            openedType_ = type_->text();
            openedDate_ = values().value("DATE").date();
        }
        return true;
    case CertificateRefusal::Taken:
        problem("Very Sorry, you can only have one certificate of a given type on a given date");
        return false;
    case CertificateRefusal::NoNumberLeft:
        problem("No more certificate numbers");
        return false;
    case CertificateRefusal::Vanished:
        problem("That certificate seems to have disappeared");
        return false;
    // Deleting gives this refusal; saving has no message for it and just reports failure.
    case CertificateRefusal::AttachmentsExist:
        return false;
    }
    return false;
}

}  // namespace assets
