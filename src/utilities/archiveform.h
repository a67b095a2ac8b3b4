#pragma once
// The shape BACKUP and RESTORE share: the heading, a one-line message field, the folder box with
// its folder button, the data-set number and the data folder (read-only), the row of progress
// cells, the form's own button and Quit (also Esc), which closes and does nothing else.

#include "common/forms.h"
#include "utilities/progressrow.h"

class QLineEdit;

namespace utilities {

struct ArchiveFormText {
    QString name;  // the form's name, "BACKUP"
    QString caption;  // and its caption, which is also its heading
    QString folderLabel;  // "Where to Back-Up to:"
    QString prompt;  // the folder picker's prompt
    QString pickerCaption;  // and its caption
    QString buttonName;  // the form's own button
    QString buttonCaption;
};

class ArchiveForm : public Form {
public:
    ArchiveForm(const ArchiveFormText& text, QWidget* parent);

    // The folder as the box holds it (m.EXPORT_PATH when the form opened).
    QString folder() const;
    void setMessage(const QString& text);
    QString message() const;
    ProgressRow* progress() const { return progress_; }

protected:
    virtual void run() = 0;

private:
    void chooseFolder(const ArchiveFormText& text);

    QLineEdit* message_;
    QLineEdit* folder_;
    ProgressRow* progress_;
};

// The folder without trailing blanks, ending in a separator.
QString folderPath(const QString& folder);
// Whether `folder` is `dataFolder` or lies inside it (letter case not counting).
bool isSameOrInside(const QString& folder, const QString& dataFolder);

}  // namespace utilities
