#pragma once
// Certification: the codes (CCODES, ADDCCODE, the picker SELCTYPES) and an asset's certificates
// (CERTIFICATION, CERTIFICATIONADD, CERTIFICATIONEDIT). The rules they keep are in
// certificationrules.h.
//
//     utilities::utilityForms().CCODES = [](QWidget* parent) { assets::CCODES(parent).exec(); };

#include "common/editform.h"
#include "common/listform.h"
#include "common/opentables.h"
#include "reference/codes.h"

#include <QDate>
#include <QString>

class QPlainTextEdit;

namespace assets {

// Opens TVKPM (showing the "C" rows) and TVKCERT unless the caller has them open.
class CertificationCodeTables : protected CodeTable {
protected:
    CertificationCodeTables();

private:
    TablesOpenedHere openedHere_;
};

class CCODES : private CertificationCodeTables, public ListForm {
public:
    explicit CCODES(QWidget* parent = nullptr);

    // A user without the superuser right is told so and the list does not open.
    int exec() override;

    void addCode();
    void deleteCode();
};

class ADDCCODE : public EditForm {
public:
    ADDCCODE(store::Table& codes, QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    store::Table& codes_;
    QLineEdit* code_;
    QLineEdit* description_;
};

// Hands the chosen type over in m.CTYPE: "" on Quit, a blank code from an empty list.
class SELCTYPES : private CodeTable, public ListForm {
public:
    explicit SELCTYPES(QWidget* parent = nullptr);
};

// Certificates -----------------------------------------------------------------------------------

// Over TMPCERT, which the register built with the asset's certificates and keeps open.
class CERTIFICATION : public ListForm {
public:
    CERTIFICATION(const QString& asset, QWidget* parent = nullptr);

    void addCertificate();
    void editCertificate();
    void deleteCertificate();
    void attachments();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followRow();
    void saveComments();

    QString asset_;
    QPlainTextEdit* comments_;
    QPushButton* attachments_;
    std::int64_t commentsRow_ = 0;
};

class CertificateForm : public EditForm {
public:
    CertificateForm(FormMode mode, const QString& asset, QWidget* parent = nullptr);

protected:
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseType();
    void typeLeft();

    QString asset_;
    QString openedType_;
    QDate openedDate_;
    QLineEdit* type_;
    QLineEdit* description_;
};

class CERTIFICATIONADD : public CertificateForm {
public:
    explicit CERTIFICATIONADD(const QString& asset, QWidget* parent = nullptr)
        : CertificateForm(FormMode::Adding, asset, parent)
    {
    }
};

class CERTIFICATIONEDIT : public CertificateForm {
public:
    explicit CERTIFICATIONEDIT(const QString& asset, QWidget* parent = nullptr)
        : CertificateForm(FormMode::Editing, asset, parent)
    {
    }
};

}  // namespace assets
