#pragma once
// The asset register's further forms: the certification codes (CCODES, ADDCCODE, the picker
// SELCTYPES), an asset's certificates (CERTIFICATION, CERTIFICATIONADD, CERTIFICATIONEDIT), its
// run history (RUNHISTORY, ADDRUNRECORD, EDITRUNRECORD), a series of new assets (ADDSERIES), the
// asset search (FINDASSETS) and the register spreadsheet (PRNASSETREGISTER). The rules they keep
// are in assetrecords.h.
//
//     utilities::utilityForms().CCODES = [](QWidget* parent) { assets::CCODES(parent).exec(); };

#include "common/editform.h"
#include "common/listform.h"
#include "common/opentables.h"
#include "reference/codes.h"

#include <QDate>
#include <QString>

class DateBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class StatusBox;

namespace assets {

class ASSETREGISTER;

// Certification codes -----------------------------------------------------------------------------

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

// Run history ------------------------------------------------------------------------------------

// Over TMPRUNS, which the register built with the asset's run records.
class RUNHISTORY : public ListForm {
public:
    RUNHISTORY(const QString& asset, const QString& serial, QWidget* parent = nullptr);

    QString totalRuns() const;
    QString recentRuns() const;

    void addRun();
    void editRun();
    void deleteRun();
    void attachments();
    void spreadsheet();
    // The totals worked out again; the latest record current.
    void showTotals();

private:
    void followRow();

    QString asset_;
    QString serial_;
    QLineEdit* total_;
    QLineEdit* recent_;
    QPushButton* attachments_;
};

class RunForm : public EditForm {
public:
    RunForm(FormMode mode, const QString& asset, RUNHISTORY* history);

protected:
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString asset_;
    RUNHISTORY* history_;
    QDate openedDate_;  // the edited record's day
    DateBox* date_;
    QLineEdit* runs_;
    QLineEdit* technician_;
};

class ADDRUNRECORD : public RunForm {
public:
    ADDRUNRECORD(const QString& asset, RUNHISTORY* history) : RunForm(FormMode::Adding, asset, history) {}
};

class EDITRUNRECORD : public RunForm {
public:
    EDITRUNRECORD(const QString& asset, RUNHISTORY* history) : RunForm(FormMode::Editing, asset, history) {}
};

// Series, search, spreadsheet --------------------------------------------------------------------

class ADDSERIES : public Form {
public:
    explicit ADDSERIES(ASSETREGISTER* anchor);

    QString startSerial() const;
    QString endSerial() const;
    void createAssets();

private:
    void workOutSerials();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ASSETREGISTER* register_;
    QLineEdit* product_;
    QPlainTextEdit* description_;
    QPlainTextEdit* comments_;
    QLineEdit* count_;
    QRadioButton* wemba_;
    QLineEdit* start_;
    QLineEdit* end_;
    QString prefix_ = QStringLiteral("WEMBA-");
};

// TMPASST, which the main menu left open (made here when it did not), in TMPASST2 order; left
// open: the results outlive the finder.
class SearchResults {
protected:
    SearchResults();
    store::Table& results() const { return *results_; }

private:
    store::Table* results_;
};

class FINDASSETS : private SearchResults, public ListForm {
public:
    explicit FINDASSETS(store::Table& assets, QWidget* parent = nullptr);

    void search(bool backwards);
    void selectAsset();
    void exportToExcel();
    void reject() override;

private:
    void windUp();

    store::Table& assets_;
    std::int64_t wasCurrent_;
    QLineEdit* searchFor_;
    QLineEdit* andSearchFor_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* select_;
    QPushButton* stop_;
    StatusBox* message_;
    bool searching_ = false;
    bool stopped_ = false;
    bool quitAfter_ = false;
    std::int64_t chosen_ = 0;
};

class PRNASSETREGISTER : public Form {
public:
    PRNASSETREGISTER(bool bySerial, QWidget* parent = nullptr);

    void build();

private:
    void chooseOwner();

    bool bySerial_;
    QLineEdit* owner_;
};

}  // namespace assets
