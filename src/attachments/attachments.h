#pragma once
// ATTACHMENTS: the attachments of one record, by kind ("CUS", "SUP", "JOB", ...) and key, and
// ATTACHMENTSADD, which chooses a file and stores it. The caller fills the work table TMPATTS with
// the record's TVKATTS rows and has TVKATTS open; showAttachments does all of that.
//
//     store::tables().open(m.DATALOCATION, "TVKATTS");
//     attachments::showAttachments("CUS", customers.text("CODE"));
//     button->setText(attachments::hasAttachments("CUS", code) ? "Attachments *" : "Attachments");

#include "common/editform.h"
#include "common/listform.h"

#include <QString>

#include <cstdint>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class StatusBox;

namespace attachments {

// Builds the empty work table TMPATTS in m.TEMPDIR (the fields of TVKATTS, tag TMPATTS on
// ATTTYPE+REFNO+ATTNO), replacing one of that name.
void makeTMPATTS();

// Builds TMPATTS, opens it under its own name and fills it with the record's TVKATTS rows.
// TVKATTS must be open.
void openTMPATTS(const QString& kind, const QString& key);

// What a list form's Attachments button does: builds TMPATTS, fills it with the record's TVKATTS
// rows, opens ATTACHMENTS for the record and closes TMPATTS after. TVKATTS must be open.
void showAttachments(const QString& kind, const QString& key);

// Whether the record has at least one attachment (the "Attachments *" mark). TVKATTS must be open.
bool hasAttachments(const QString& kind, const QString& key);

// The list over the open TMPATTS, written through to the open TVKATTS: every add, delete and
// comment is stored at once, so Quit has nothing of its own to save.
class ATTACHMENTS : public ListForm {
public:
    ATTACHMENTS(const QString& kind, const QString& key, QWidget* parent = nullptr);

    const QString& kind() const { return kind_; }
    const QString& refNo() const { return refNo_; }

    void viewAttachment();
    void deleteAttachment();
    void addAttachment();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // The View button, the comments box and the comments shown follow the current row.
    void followRow();
    // The comments box's text, trimmed, into the row it shows and its TVKATTS row.
    void saveComments();

    QString kind_;
    QString refNo_;
    QPushButton* view_;
    QPlainTextEdit* comments_;
    StatusBox* message_;
    std::int64_t commentsRow_ = 0;  // the TMPATTS record the comments box shows; 0 for none
};

class ATTACHMENTSADD : public EditForm {
public:
    // `refNo` already padded to 30; TMPATTS and TVKATTS open.
    ATTACHMENTSADD(const QString& kind, const QString& refNo, QWidget* parent = nullptr);

    // Called after each stored attachment, while the form stays open (Save & Continue).
    void whenStored(std::function<void()> stored) { stored_ = std::move(stored); }

    // The file picker: the file dialog on the path box's folder; a chosen file fills the boxes.
    void pickFile();

protected:
    bool save() override;

private:
    // Both save buttons: true once the attachment's row is written.
    bool storeAttachment();
    bool alreadyListed(const QString& name) const;

    QString kind_;
    QString refNo_;
    StatusBox* message_;
    QLineEdit* path_;
    QLineEdit* name_;
    QLineEdit* type_;
    QToolButton* picker_;
    std::function<void()> stored_;
};

}  // namespace attachments
