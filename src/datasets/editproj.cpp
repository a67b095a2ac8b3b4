/*
 * Shows and saves the details of the current database on three pages of one form. The constructor
 * finds the record in TVKPJ, has logoPage(), datesPage() and notesPage() create the widgets, and
 * then fills them, so a new field needs its widget made before its value is set. Title, address
 * and pictures belong to that record; the other settings go through the BYREF functions under
 * short codes. Typed values wait for save(), while changePicture() and clearPicture() write at
 * once. done() closes the tables when the form ends.
 */
#include "datasets/editproj.h"

#include "common/datebox.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/params.h"
#include "common/text.h"
#include "datasets/boxes.h"
#include "platform/services.h"
#include "store/registry.h"
#include "store/table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace datasets {

namespace {

// Index 0 is Sunday here, in DayCaptions and in days_, so the three must keep the same order.
// These names go into the stored text; the captions are shown and serve as object names.
const std::array<const char*, 7> DayNames = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const std::array<const char*, 7> DayCaptions = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The position matters, not the text: counted from 1, position plus 11 is the stored version. "12"
// is the first and stored as 12, "2010" is the fifth and stored as 16, "2014" is the ninth and
// stored as 20. An option put in the middle would shift the meaning of those after it.
const QStringList SageOptions = {"12", "13", "14", "15", "2010", "2011", "2012", "2013", "2014"};

// The code is what the text is read and saved under, the name becomes the object name of its box,
// and the label is the caption above it.
struct Note {
    const char* code;
    const char* name;
    const char* label;
};
// A note's index here is also its index in notes_ and sets its place on the page.
const std::array<Note, 6> Notes = {{
    {"IN", "InvoiceNotes", "Invoice Notes"},
    {"PU", "PurchaseOrderNotes", "Purchase Order Notes"},
    {"QU", "QuotationNotes", "Quotation Notes"},
    {"DE", "DespatchNoteNotes", "Despatch Note Notes"},
    {"PF", "ProformaNotes", "Pro Forma Invoice Notes"},
    {"FC", "FreeCirculationNotes", "'Free Circulation' Notes (on Despatch Notes)"},
}};

QDate today() { return platform::services().clock->today(); }

// Depends on the constructor's TablesOpenedHere base having opened the table under this alias.
store::Table& project() { return store::tables().get("TVKPJ"); }

// Puts TVKPJ on the record of the data-set number; false when there is none.
bool seekProject(const QString& number)
{
    store::Table& table = project();
    table.setOrder("TVKPJ");
    // A blank number settles for the first record in order and fails when the table has none.
    if (number.trimmed().isEmpty()) {
        table.top();
        return !table.eof();
    }
    // The key is padded to ten characters, so "12" is sought as "12" and eight blanks.
    return table.seek(number.leftJustified(10, u' ', true));
}

void error(const QString& text) { platform::tell("Error", text, platform::Icon::Exclamation); }

QPlainTextEdit* memo(const QString& name, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    // Tab moves on to the next field, where a plain text box would otherwise take it as typed
    // text.
    edit->setTabChangesFocus(true);
    return edit;
}

QLineEdit* capitals(const QString& name, int width, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(width);
    forceCapitals(edit);
    return edit;
}

// The id is used twice: it ends the object name, as in "SageVersion3", and it is what checkedId()
// later returns to save().
QRadioButton* option(QButtonGroup* group, const QString& name, int id, const QString& caption, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name + QString::number(id));
    group->addButton(button, id);
    return button;
}

}  // namespace

// Forces a typed number into a month of two digits: "9" gives "09", "0" gives "01" and "15" gives
// "12".
QString yearEndMonth(const QString& typed)
{
    return QStringLiteral("%1").arg(std::clamp(numberIn(typed), 1, 12), 2, 10, QLatin1Char('0'));
}

// Lists the days off, each followed by a comma, so a free weekend gives "SUN,SAT,". A full week
// gives "NONE", because the constructor takes an empty text for a missing setting and would put
// the weekend back.
QString nonWorkingDays(const std::array<bool, 7>& working)
{
    QString text;
    for (int day = 0; day < 7; ++day)
        if (!working[day])
            text += QLatin1String(DayNames[day]) + ',';
    return text.isEmpty() ? QStringLiteral("NONE") : text;
}

// The tables are opened by the first base, so they are ready when the body seeks the record.
EDITPROJ::EDITPROJ(QWidget* parent)
    : TablesOpenedHere({"TVKPJ", "TVKPM"}, localPath(m.DATALOCATION)), Form("EDITPROJ", "Edit Database Details", parent)
{
    seekProject(m.PROJECT);
    store::Table& record = project();

    projectNo_ = new QLineEdit(withoutTrailingBlanks(record.text("PROJECTNO")), this);
    projectNo_->setObjectName("ProjectNo");
    // Not for editing: save() and the picture methods use this text to find the record again.
    projectNo_->setEnabled(false);
    projTitle_ = new QLineEdit(withoutTrailingBlanks(record.text("PROJTITLE")), this);
    projTitle_->setObjectName("ProjTitle");
    projTitle_->setMaxLength(80);
    // A refused save() leaves the form open with what was typed.
    auto* saveButton = formButton(this, "Save", "\\<Save Database Details", [this] {
        if (save())
            accept();
    });

    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Database", this), 0, 0);
    top->addWidget(projectNo_, 0, 1);
    top->addWidget(saveButton, 0, 2);
    top->addWidget(new QuitButton(this), 0, 3, 2, 1);
    top->addWidget(new QLabel("Title", this), 1, 0);
    top->addWidget(projTitle_, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);
    setTabSequence({projTitle_, saveButton});

    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageFrame");
    // The doubled ampersand shows as one; a single one would be taken as the mark of an access
    // key.
    pages->addTab(logoPage(), "Logo, Working Days && Address");
    pages->addTab(datesPage(), "Labels, Dates && File Locations");
    pages->addTab(notesPage(), "Narratives for Invoices etc.");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);

    // The values on the pages, with their defaults where a row is missing.
    logo_->setPicture(record.bytes("LOGO"));
    footer_->setPicture(record.bytes("BOTLOGO"));
    address_->setPlainText(record.text("ADDRESS"));
    // The days off come from m.FIXDAYS if it is set, then from the stored text, and failing both
    // from the weekend.
    QString offDays = m.FIXDAYS;
    if (offDays.isEmpty())
        offDays = withoutTrailingBlanks(GETDESCBYREF("0", "-2"));
    m.INHIBITDAYS = !m.FIXDAYS.isEmpty() ? m.FIXDAYS : offDays.isEmpty() ? QStringLiteral("SAT,SUN,") : offDays;
    if (offDays.isEmpty())
        offDays = QStringLiteral("SAT,SUN");
    for (int day = 0; day < 7; ++day) {
        // A day is working when its name is missing from the text: "SUN,SAT," checks Monday to
        // Friday, and "NONE" checks all seven.
        days_[day]->setChecked(!offDays.contains(QLatin1String(DayNames[day])));
        // Called by hand because toggled is not emitted when the state stays the same, so a day
        // that remains unchecked would get no colour or label.
        showDay(day);
    }
    vatNo_->setText(withoutTrailingBlanks(GETDESCBYREF("0", "VT")));
    companyNo_->setText(withoutTrailingBlanks(GETDESCBYREF("0", "CO")));

    const int version = numberIn(GETDESCBYREF("0", "SV"));
    // With no version stored, 12 is assumed. Button ids are the version less 11, so 12 is button 1
    // and 20 is button 9; keeping within that range also keeps button() from returning null.
    m.SAGEVERSION = version == 0 ? 12 : version;
    // A version no option stands for shows the nearest one.
    sageVersion_->button(std::clamp(m.SAGEVERSION, 12, 20) - 11)->setChecked(true);
    backUpWarning_->setChecked(GETFLAGBYREF("0", "BK"));
    // Whatever does not start with "US", a missing setting included, shows as the European format.
    dateFormat_->button(GETDESCBYREF("0", "DT").startsWith(QLatin1String("US")) ? 2 : 1)->setChecked(true);
    const int copies = numberIn(GETDESCBYREF("2", "CO"));
    // Anything below 1, which includes a setting never stored, shows as 3.
    copies_->setText(QString::number(copies < 1 ? 3 : copies));
    const std::optional<QDate> earliest = readDate(withoutTrailingBlanks(GETDESCBYREF("0", "ES")));
    // No date and an invalid one both fall back to 90 days before today.
    earlySage_->setDate(earliest && earliest->isValid() ? *earliest : today().addDays(-90));
    // The code "SV" carries two settings: its description holds the Sage version, its text the
    // month of the year end.
    const QString month = GETPARAMTEXT1BYREF("0", "SV").trimmed();
    yearEnd_->setText(month.isEmpty() ? QStringLiteral("09") : month);
    for (std::size_t n = 0; n < Notes.size(); ++n)
        notes_[n]->setPlainText(GETPARAMTEXT1BYREF("0", Notes[n].code));

    projTitle_->setFocus();
}

QWidget* EDITPROJ::logoPage()
{
    // Made without a parent; the tab widget takes ownership when the constructor adds the page.
    auto* page = new QWidget;
    logo_ = new PictureBox("Logo", QSize(220, 110), page);
    footer_ = new PictureBox("Footer", QSize(220, 110), page);
    auto* pictures = new QGridLayout;
    pictures->addWidget(logo_, 0, 0, 1, 2);
    // The field name and the box showing it travel together, so the same two methods serve the
    // logo in LOGO and the footer in BOTLOGO.
    pictures->addWidget(formButton(page, "changeLogo", "Change Report Logo", [this] { changePicture("LOGO", logo_); }),
                        1, 0);
    pictures->addWidget(formButton(page, "ClearLogo", "Clear Report Logo", [this] { clearPicture("LOGO", logo_); }), 1,
                        1);
    pictures->addWidget(footer_, 0, 2, 1, 2);
    pictures->addWidget(
        formButton(page, "ChangeFooter", "Change Order Footer", [this] { changePicture("BOTLOGO", footer_); }), 1, 2);
    pictures->addWidget(
        formButton(page, "ClearFooter", "Clear Order Footer", [this] { clearPicture("BOTLOGO", footer_); }), 1, 3);

    auto* week = new QGridLayout;
    week->addWidget(new QLabel("Normal Working Days :", page), 0, 0, 1, 7);
    for (int day = 0; day < 7; ++day) {
        auto* toggle = new QPushButton(DayCaptions[day], page);
        toggle->setObjectName(DayCaptions[day]);
        toggle->setCheckable(true);
        toggle->setAutoDefault(false);
        // showDay() uses days_, dayLabels_ and noDays_, so no button may be toggled before all of
        // them exist. The constructor sets the checks after the pages are built.
        connect(toggle, &QPushButton::toggled, this, [this, day] { showDay(day); });
        days_[day] = toggle;
        auto* label = new QLabel(page);
        label->setObjectName(QString(DayCaptions[day]) + "Label");
        label->setAlignment(Qt::AlignCenter);
        dayLabels_[day] = label;
        week->addWidget(toggle, 1, day);
        week->addWidget(label, 2, day);
    }
    noDays_ = new QLineEdit(page);
    noDays_->setObjectName("NoDays");
    noDays_->setEnabled(false);
    noDays_->setMaximumWidth(40);
    week->addWidget(noDays_, 1, 7);

    address_ = memo("Address", page);
    vatNo_ = capitals("VATNo", 30, page);
    companyNo_ = capitals("CompanyNo", 30, page);
    auto* fields = new QFormLayout;
    fields->addRow("Address", address_);
    fields->addRow("VAT Registration No.", vatNo_);
    fields->addRow("Company Registration No.", companyNo_);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(pictures);
    layout->addLayout(week);
    layout->addLayout(fields);
    return page;
}

QWidget* EDITPROJ::datesPage()
{
    auto* page = new QWidget;
    auto* sageBox = new QGroupBox("Sage A/C Version", page);
    sageBox->setObjectName("SageVersion");
    sageVersion_ = new QButtonGroup(sageBox);
    auto* sageLayout = new QGridLayout(sageBox);
    // Ids start at 1 and the list at 0, hence n - 1. With three options to a row, the fifth,
    // "2010", lands in row 1, column 1, both counted from 0.
    for (int n = 1; n <= SageOptions.size(); ++n)
        sageLayout->addWidget(option(sageVersion_, "SageVersion", n, SageOptions[n - 1], sageBox), (n - 1) / 3,
                              (n - 1) % 3);

    backUpWarning_ = new QCheckBox("Display warning if not backed up after 7 Days", page);
    backUpWarning_->setObjectName("BackUpWarning");

    auto* formatBox = new QGroupBox("Date Format", page);
    formatBox->setObjectName("DateFormat");
    dateFormat_ = new QButtonGroup(formatBox);
    auto* formatLayout = new QVBoxLayout(formatBox);
    // The constructor and save() rely on id 1 being European and id 2 being US.
    formatLayout->addWidget(option(dateFormat_, "DateFormat", 1, "European Format (dd/mm/yyyy)", formatBox));
    formatLayout->addWidget(option(dateFormat_, "DateFormat", 2, "US Format (mm/dd/yyyy)", formatBox));

    copies_ = new QLineEdit(page);
    copies_->setObjectName("CopiesSimpleLayout");
    // Allows an empty box as well as one or two digits.
    copies_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), copies_));
    copies_->setMaximumWidth(40);
    selectOnEntry(copies_);

    const DateRow earlySage = dateRow("EarlySage", page);
    earlySage_ = earlySage.box;

    yearEnd_ = new LeavingBox(page);
    yearEnd_->setObjectName("YearEnd");
    yearEnd_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), yearEnd_));
    yearEnd_->setMaximumWidth(40);
    // The validator lets "0", "15" or nothing through, so the month is put right when the box is
    // left.
    yearEnd_->left = [this] { yearEnd_->setText(yearEndMonth(yearEnd_->text())); };

    auto* fields = new QFormLayout;
    fields->addRow(backUpWarning_);
    fields->addRow(new QLabel("No of Printed Copies Required for:", page));
    fields->addRow("Orders/Contracts with 'Simplified' Layout", copies_);
    fields->addRow("Earliest Sage Export Date", earlySage.row);
    fields->addRow("Financial Year End", yearEnd_);

    auto* layout = new QGridLayout(page);
    layout->addWidget(sageBox, 0, 0);
    layout->addWidget(formatBox, 1, 0);
    layout->addLayout(fields, 0, 1, 2, 1);
    layout->setRowStretch(2, 1);
    return page;
}

QWidget* EDITPROJ::notesPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    for (std::size_t n = 0; n < Notes.size(); ++n) {
        notes_[n] = memo(Notes[n].name, page);
        // Two notes stand side by side, each label in the row above its box. Note 3 has its label
        // in row 2 and its box in row 3, both in column 1.
        const int row = int(n / 2) * 2;
        const int column = int(n % 2);
        layout->addWidget(new QLabel(Notes[n].label, page), row, column);
        layout->addWidget(notes_[n], row + 1, column);
    }
    return page;
}

// Redraws one day but counts the whole week afresh, so the total does not depend on which day
// changed.
void EDITPROJ::showDay(int day)
{
    const bool working = days_[day]->isChecked();
    days_[day]->setStyleSheet(working ? "color: black;" : "color: red;");
    // "Working" starts with an empty line so that both texts are two lines high and the label
    // keeps its height.
    dayLabels_[day]->setText(working ? "\nWorking" : "Not\nWorking");
    int count = 0;
    for (const QPushButton* toggle : days_)
        count += toggle && toggle->isChecked();
    noDays_->setText(QString::number(count));
}

void EDITPROJ::changePicture(const QString& field, PictureBox* box)
{
    const QString file =
        platform::services().files->choosePicture({.fileNameLabel = "Select Logo file", .acceptLabel = "OK"});
    // An empty name means that no file was chosen; the picture in place is kept.
    if (file.isEmpty() || !fileExists(file))
        return;
    const QByteArray picture = pictureFile(file);
    // Both tests come before the write, so an unreadable picture or a missing record leaves the
    // stored one alone.
    if (picture.isEmpty() || !seekProject(projectNo_->text()))
        return;
    // Written straight away, so leaving the form without saving does not bring the old picture
    // back.
    project().put(field, picture);
    box->setPicture(picture);
}

void EDITPROJ::clearPicture(const QString& field, PictureBox* box)
{
    // The record is sought again, since the table need not still be where the constructor left it.
    if (!seekProject(projectNo_->text()))
        return;
    project().put(field, QByteArray());
    box->setPicture({});
}

bool EDITPROJ::save()
{
    std::array<bool, 7> working{};
    for (int day = 0; day < 7; ++day)
        working[day] = days_[day]->isChecked();
    // This refusal and the next come before the first write, so a false result means that nothing
    // was stored.
    if (std::find(working.begin(), working.end(), true) == working.end()) {
        error("You will need to set some days of the week as being 'Working Days'.");
        return false;
    }
    if (!seekProject(projectNo_->text())) {
        error("Database Has Vanished");
        return false;
    }
    store::Table& record = project();
    record.put("PROJTITLE", projTitle_->text());
    record.put("ADDRESS", address_->toPlainText());
    // Read back from the record and not from the boxes, so m holds the values as the table returns
    // them.
    m.PROJECT = record.text("PROJECTNO");
    m.PROJTITLE = record.text("PROJTITLE");

    SETDESCBYREF("0", "-2", nonWorkingDays(working));
    SETFLAGBYREF("0", "BK", backUpWarning_->isChecked());
    SETDESCBYREF("0", "DT", dateFormat_->checkedId() == 2 ? "US" : "UK");
    // Right-justified to two characters: 3 is stored as a blank and "3".
    SETDESCBYREF("2", "CO", QString::number(numberIn(copies_->text())).rightJustified(2));
    for (std::size_t n = 0; n < Notes.size(); ++n)
        SETPARAMTEXT1BYREF("0", Notes[n].code, notes_[n]->toPlainText());

    // Reverses the constructor's sum: the fifth button, "2010", gives 16. A version outside 12 to
    // 20 is therefore replaced by the nearest one on saving.
    m.SAGEVERSION = sageVersion_->checkedId() + 11;
    SETDESCBYREF("0", "SV", QString::number(m.SAGEVERSION).rightJustified(10));
    // Done again here because the box may not have been left since the last keystroke.
    const QString month = yearEndMonth(yearEnd_->text());
    yearEnd_->setText(month);
    SETPARAMTEXT1BYREF("0", "SV", month);
    // Worked out again at once, so that the date in m agrees with the month just stored.
    m.YEAREND = YEAREND_DATE(month, today());

    SETDESCBYREF("0", "ES", dateText(earlySage_->date()));
    SETDESCBYREF("0", "VT", vatNo_->text());
    SETDESCBYREF("0", "CO", companyNo_->text());
    return true;
}

void EDITPROJ::done(int result)
{
    // In a Qt dialog accept() and reject() both end in done(), so the tables are closed whichever
    // way the form is left, and after the base class has finished with it.
    Form::done(result);
    closeTables();
}

}  // namespace datasets
