// The data-set details EDITPROJ.

#include "fixture.h"

#include "common/datebox.h"
#include "datasets/editproj.h"
#include "support/keyboard.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using datasetstest::DataSetTest;

namespace {

// Drives the EDITPROJ form on a real data set in a temporary folder. A typical test puts rows into
// TVKPM or sets program variables in m, opens the form, works its widgets by object name, presses
// Save or Quit, and then reads TVKPJ and TVKPM back through store::Table handles of its own.
// Several tests open the form a second time to see that what was stored is what is shown. The
// cases of a table-driven test share one data folder, m and the date order, so rows or values a
// former case left behind are reset first where they would matter.
const QString Pictures = QDir::tempPath() + "/tarvik-forms";
// Index 0 is Sunday. The same names find the day buttons and, in upper case, the days in the
// stored text, so spelling and order both matter.
const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

class DataSetDetails : public DataSetTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it replaces m with fresh variables, and a PROJECT set before
        // it would be lost.
        DataSetTest::SetUp();
        support::makeDataSet(data.path());
        // The one project row the tests edit. Its title doubles as the mark that a refused or
        // abandoned edit left the record alone.
        store::Table::open(data.path(), "TVKPJ").append({{"PROJECTNO", "ABC"}, {"PROJTITLE", "NORTH SITE"}});
        // Blank-padded to ten characters; the save test expects exactly this text to survive.
        m.PROJECT = "ABC       ";
    }
    void TearDown() override
    {
        // The date order is not part of m, so the base's reset does not cover it. Without this
        // line a month-first case would carry over into the next test.
        setDateOrder(DateOrder::DayFirst);
        DataSetTest::TearDown();
    }

    // One field of a TVKPM row as stored, or "(no row)".
    QString stored(const QString& key, const QString& field = "DESCRIP") const
    {
        // Opened anew on each call, apart from the form's own tables, so the answer comes from the
        // data set and not from the form.
        store::Table parameters = store::Table::open(data.path(), "TVKPM");
        parameters.setOrder("TVKPM");
        // A key is the one-character DESIGNATOR followed by CODE, so "0SV" means DESIGNATOR "0"
        // and CODE "SV". The text comes back untrimmed; callers trim it where padding does not
        // matter.
        return parameters.seek(key) ? parameters.value(field).text() : QStringLiteral("(no row)");
    }
    void storeParameter(const QString& key, const QString& field, const QString& text) const
    {
        store::Table parameters = store::Table::open(data.path(), "TVKPM");
        parameters.setOrder("TVKPM");
        // A missing row is appended with just its key. The put below then writes to the current
        // row, whether found or new.
        if (!parameters.seek(key))
            parameters.append({{"DESIGNATOR", key.left(1)}, {"CODE", key.mid(1)}});
        parameters.put(field, text);
    }
    store::Table projectRecord() const
    {
        store::Table project = store::Table::open(data.path(), "TVKPJ");
        // The handle is returned standing on the first row, so callers can read fields without a
        // seek.
        project.top();
        return project;
    }
    // A picture file the dialogs can hand over.
    QString pictureFile(const QString& name) const
    {
        const QString path = QDir(program.path()).filePath(name);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        // EXPECT and not ASSERT, because a googletest ASSERT returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static QPushButton* day(QWidget* form, int n) { return support::child<QPushButton>(form, Days[n]); }
    static QString text(QWidget* form, const QString& name) { return support::child<QLineEdit>(form, name)->text(); }
    // Shows the form as the active window on `page`, so that focus moves as the user's would.
    static void showOn(QWidget* form, int page)
    {
        support::child<QTabWidget>(form, "PageFrame")->setCurrentIndex(page);
        form->show();
        // Activation and focus need a window that is really on screen, hence the wait before the
        // next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QApplication::setActiveWindow(form);
    }

    // A member, so it is in place before SetUp and lasts until after TearDown. Tests set its clock
    // and queue file answers before the form asks for them.
    support::ScriptedWorld world;
};

TEST_F(DataSetDetails, OpensWithTheDefaultsOfMissingRows)
{
    // 2024 is a leap year, which makes 31 March day 91; 90 days earlier is day 1, the 01/01/2024
    // expected in EarlySage.
    world.clock.date = QDate(2024, 3, 31);
    datasets::EDITPROJ form;
    support::expectKeyboard(&form);
    EXPECT_EQ(text(&form, "ProjectNo"), "ABC");
    EXPECT_FALSE(support::child<QLineEdit>(&form, "ProjectNo")->isEnabled());
    EXPECT_EQ(text(&form, "ProjTitle"), "NORTH SITE");
    // Monday to Friday start pressed, Sunday (0) and Saturday (6) do not, which agrees with the 5
    // in NoDays.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(day(&form, n)->isChecked(), n != 0 && n != 6) << Days[n];
    EXPECT_EQ(text(&form, "NoDays"), "5");
    // Both captions take two lines; the working one starts with an empty line.
    EXPECT_EQ(support::child<QLabel>(&form, "SatLabel")->text(), "Not\nWorking");
    EXPECT_EQ(support::child<QLabel>(&form, "MonLabel")->text(), "\nWorking");
    EXPECT_TRUE(support::child<QRadioButton>(&form, "SageVersion1")->isChecked());
    EXPECT_EQ(support::child<QRadioButton>(&form, "SageVersion1")->text(), "12");
    EXPECT_TRUE(support::child<QRadioButton>(&form, "DateFormat1")->isChecked());
    EXPECT_FALSE(support::child<QCheckBox>(&form, "BackUpWarning")->isChecked());
    EXPECT_EQ(text(&form, "CopiesSimpleLayout"), "3");
    EXPECT_EQ(text(&form, "YearEnd"), "09");
    EXPECT_EQ(text(&form, "EarlySage"), "01/01/2024") << "today minus 90 days";
    // Opening alone sets these variables, with no Save. The default text names Saturday first,
    // while Save writes "SUN,SAT," for the same two days.
    EXPECT_EQ(m.INHIBITDAYS, "SAT,SUN,");
    EXPECT_EQ(m.SAGEVERSION, 12);

    for (int page = 0; page < 3; ++page) {
        showOn(&form, page);
        support::grabPng(&form, Pictures, QString("EDITPROJ-%1").arg(page + 1));
    }
}

TEST_F(DataSetDetails, WorkingDaysAreStoredSundayFirstAndShownAgain)
{
    const struct {
        const char* name;
        QString commandLine;  // FIXDAYS
        // A click flips a day, starting from Monday to Friday on. So {0, 6, 3} turns Sunday and
        // Saturday on and Wednesday off, which leaves six working days and stores "WED,".
        QList<int> turned;  // toggles pressed, from the opening state
        // The days off, not the days worked: upper case, each followed by a comma, or "NONE" when
        // all seven are worked.
        QString stored;
        int count;
    } cases[] = {
        {"Saturday and Sunday off", "", {}, "SUN,SAT,", 5},
        {"every day worked", "", {0, 6}, "NONE", 7},
        {"only Wednesday off", "", {0, 6, 3}, "WED,", 6},
        {"Sunday, Monday and Saturday off", "", {1}, "SUN,MON,SAT,", 4},
        {"days from the command line", "MON,FRI,", {}, "MON,FRI,", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Blanks the days the former case saved, so that this case opens from the default or from
        // FIXDAYS.
        storeParameter("0-2", "DESCRIP", "");
        m.FIXDAYS = c.commandLine;
        {
            // The inner scope destroys the first form before its results are read and the second
            // one opens.
            datasets::EDITPROJ form;
            for (const int n : c.turned)
                day(&form, n)->click();
            EXPECT_EQ(text(&form, "NoDays"), QString::number(c.count));
            ASSERT_TRUE(support::clickButton(&form, "Save"));
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
        EXPECT_EQ(stored("0-2").trimmed(), c.stored);
        // With FIXDAYS still set, the second form could show the command line's days and prove
        // nothing about the stored row.
        m.FIXDAYS.clear();
        datasets::EDITPROJ again;
        // A day is on when its name is absent from the stored text. "NONE" contains no day name,
        // so it gives seven days on.
        for (int n = 0; n < 7; ++n)
            EXPECT_EQ(day(&again, n)->isChecked(), !c.stored.contains(QString(Days[n]).toUpper())) << Days[n];
        EXPECT_EQ(text(&again, "NoDays"), QString::number(c.count));
        EXPECT_EQ(day(&again, 0)->styleSheet().contains("red"), !day(&again, 0)->isChecked());
    }
}

TEST_F(DataSetDetails, SaveRefusesWithoutWorkingDaysOrRecord)
{
    const struct {
        const char* name;
        bool allDaysOff;
        bool recordGone;
        QString message;
    } cases[] = {
        {"no working day", true, false, "You will need to set some days of the week as being 'Working Days'."},
        {"record deleted meanwhile", false, true, "Database Has Vanished"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own for each case, so that shown() holds this case's message and no
        // earlier one.
        support::ScriptedWorld refusals;
        refusals.messages.answer(platform::Answer::Ok);
        {
            datasets::EDITPROJ form;
            // Shown first, so that isVisible() after Save tells a refusal from a form that closed.
            form.show();
            support::typeInto(&form, "ProjTitle", "CHANGED");
            // Clicks 1 to 5 turn Monday to Friday off. Saturday and Sunday are off already, so no
            // working day is left.
            if (c.allDaysOff)
                for (int n = 1; n < 6; ++n)
                    day(&form, n)->click();
            // Deletes the row behind the open form's back. The deletion stays in the shared data
            // folder, so this case has to come last.
            if (c.recordGone)
                datasetstest::deleteRows(data.path(), "TVKPJ", "PROJECTNO", "ABC");
            ASSERT_TRUE(support::clickButton(&form, "Save"));
            ASSERT_EQ(refusals.messages.shown().size(), 1u);
            EXPECT_EQ(refusals.messages.shown()[0].text, c.message);
            EXPECT_EQ(refusals.messages.shown()[0].title, "Error");
            EXPECT_TRUE(form.isVisible());
        }
        // Neither the days row nor the version row exists, so the refusal came before these
        // parameters were written and nothing is half saved.
        EXPECT_EQ(stored("0-2"), "(no row)");
        EXPECT_EQ(stored("0SV"), "(no row)");
        // Once the row is deleted there is no title left to compare.
        if (!c.recordGone) {
            EXPECT_EQ(projectRecord().text("PROJTITLE").trimmed(), "NORTH SITE");
        }
    }
}

TEST_F(DataSetDetails, YearEndMonthBecomesTwoDigits)
{
    const struct {
        // Values are held to 1 to 12 and padded to two digits: "13" becomes "12", "0" becomes
        // "01", "3" becomes "03".
        QString typed;
        QString kept;
    } cases[] = {{"13", "12"}, {"0", "01"}, {"", "01"}, {"3", "03"}, {"12", "12"}, {"07", "07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        datasets::EDITPROJ form;
        showOn(&form, 1);
        support::typeInto(&form, "YearEnd", c.typed);
        // Moving the focus on is what runs the box's leave step. It works because showOn made the
        // form the active window with this page in front.
        support::child<QLineEdit>(&form, "CopiesSimpleLayout")->setFocus();
        EXPECT_EQ(text(&form, "YearEnd"), c.kept) << "on leaving the box";
        // The raw text is typed again so that Save meets it uncorrected and has to do the same
        // tidying.
        support::typeInto(&form, "YearEnd", c.typed);
        ASSERT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(stored("0SV", "PARAMTEXT1"), c.kept) << "on Save, still in the box";
    }
}

TEST_F(DataSetDetails, YearEndDateFollowsTodaysMonthWhateverTheDateOrder)
{
    const struct {
        const char* name;
        QDate today;
        bool us;
        // The latest end of September before the current month. In October (10 after 9) that is
        // this year's 30 September; on 15 September the month is still running, so it is last
        // year's.
        QDate yearEnd;
    } cases[] = {
        {"October", {2024, 10, 15}, false, {2024, 9, 30}},
        {"September", {2024, 9, 15}, false, {2023, 9, 30}},
        {"October, US", {2024, 10, 15}, true, {2024, 9, 30}},
        {"September, US", {2024, 9, 15}, true, {2023, 9, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.clock.date = c.today;
        setDateOrder(c.us ? DateOrder::MonthFirst : DateOrder::DayFirst);
        // The stored format is made to agree with the order in force, as the opening form shows it
        // in DateFormat2.
        storeParameter("0DT", "DESCRIP", c.us ? "US" : "UK");
        // Emptied so that the date checked below must come from this Save and not from the case
        // before.
        m.YEAREND = {};
        datasets::EDITPROJ form;
        EXPECT_EQ(support::child<QRadioButton>(&form, "DateFormat2")->isChecked(), c.us);
        ASSERT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(m.YEAREND, c.yearEnd);
        EXPECT_EQ(stored("0DT").trimmed(), c.us ? "US" : "UK");
    }
}

TEST_F(DataSetDetails, EarliestExportDateIsStoredInTheOrderInForce)
{
    // Going back 90 days from 15 May: 15 to 30 April, 45 to 31 March, 76 to 29 February, and 14
    // more to 15 February.
    world.clock.date = QDate(2024, 5, 15);
    const struct {
        const char* name;
        bool monthFirst;
        // Day and month are both below 13 in the stored dates, so reading in one order and writing
        // in the other would swap them and show up.
        QString earliest;  // stored before opening; empty: no row
        QString stored;
    } cases[] = {
        {"no row: today minus 90 days", false, "", "15/02/2024"},
        {"no row, month first", true, "", "02/15/2024"},
        {"a stored date, day first", false, "05/02/2024", "05/02/2024"},
        {"a stored date, month first", true, "02/05/2024", "02/05/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each Save writes the 0ES row, so the former case's row must go before a case that needs
        // it missing.
        datasetstest::deleteRows(data.path(), "TVKPM", "CODE", "ES");
        setDateOrder(c.monthFirst ? DateOrder::MonthFirst : DateOrder::DayFirst);
        if (!c.earliest.isEmpty())
            storeParameter("0ES", "DESCRIP", c.earliest);
        datasets::EDITPROJ form;
        ASSERT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(stored("0ES").trimmed(), c.stored);
    }
}

TEST_F(DataSetDetails, SaveStoresEveryFieldAndTheNextOpeningShowsIt)
{
    {
        // Scoped so that the form is gone before the tables and the registry are looked at.
        datasets::EDITPROJ form;
        form.show();
        support::typeInto(&form, "ProjTitle", "South Yard");
        support::child<QPlainTextEdit>(&form, "Address")->setPlainText("1 Quay Road\nPortsmouth");
        // Typed in lower case; the VAT and company numbers are expected back in upper case.
        support::typeInto(&form, "VATNo", "gb 123 4567 89");
        support::typeInto(&form, "CompanyNo", "sc123456");
        support::child<QRadioButton>(&form, "SageVersion9")->click();
        support::child<QCheckBox>(&form, "BackUpWarning")->click();
        support::child<QRadioButton>(&form, "DateFormat2")->click();
        // Zero is stored as typed, yet the next opening shows 3.
        support::typeInto(&form, "CopiesSimpleLayout", "0");
        support::child<QPlainTextEdit>(&form, "InvoiceNotes")->setPlainText("Payment within 30 days");
        support::child<QPlainTextEdit>(&form, "FreeCirculationNotes")->setPlainText("T2L attached");
        // Notes of nothing but white space are expected to be stored as empty text.
        support::child<QPlainTextEdit>(&form, "QuotationNotes")->setPlainText(" \n ");
        ASSERT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_FALSE(form.isVisible());
    }
    const store::Table record = projectRecord();
    EXPECT_EQ(record.text("PROJTITLE").trimmed(), "South Yard");
    EXPECT_EQ(record.text("ADDRESS"), "1 Quay Road\nPortsmouth");
    EXPECT_EQ(m.PROJECT, "ABC       ");
    EXPECT_EQ(m.PROJTITLE.trimmed(), "South Yard");
    EXPECT_EQ(m.SAGEVERSION, 20);
    // The number is right-aligned in ten characters and the rest of the 30-character text is
    // blank.
    EXPECT_EQ(stored("0SV"), "        20" + QString(20, ' '));
    EXPECT_EQ(stored("0VT").trimmed(), "GB 123 4567 89");
    EXPECT_EQ(stored("0CO").trimmed(), "SC123456");
    EXPECT_EQ(stored("0DT").trimmed(), "US");
    EXPECT_EQ(stored("2CO").left(2), " 0");
    EXPECT_EQ(stored("0IN", "PARAMTEXT1"), "Payment within 30 days");
    EXPECT_EQ(stored("0FC", "PARAMTEXT1"), "T2L attached");
    // An empty string and not "(no row)": the rows for blank and for untouched notes are written
    // too.
    EXPECT_EQ(stored("0QU", "PARAMTEXT1"), "");
    EXPECT_EQ(stored("0PU", "PARAMTEXT1"), "");
    store::Table parameters = store::Table::open(data.path(), "TVKPM");
    parameters.setOrder("TVKPM");
    // stored() reads text only, so the logical FLAG needs a handle standing on the row.
    ASSERT_TRUE(parameters.seek("0BK"));
    EXPECT_TRUE(parameters.logical("FLAG"));
    EXPECT_EQ(store::tables().find("TVKPJ"), nullptr) << "tables the form opened are closed again";

    datasets::EDITPROJ again;
    EXPECT_EQ(text(&again, "ProjTitle"), "South Yard");
    EXPECT_EQ(text(&again, "VATNo"), "GB 123 4567 89");
    EXPECT_TRUE(support::child<QRadioButton>(&again, "SageVersion9")->isChecked());
    EXPECT_EQ(support::child<QRadioButton>(&again, "SageVersion9")->text(), "2014");
    EXPECT_TRUE(support::child<QCheckBox>(&again, "BackUpWarning")->isChecked());
    EXPECT_TRUE(support::child<QRadioButton>(&again, "DateFormat2")->isChecked());
    EXPECT_EQ(text(&again, "CopiesSimpleLayout"), "3") << "copies below one show as 3";
    EXPECT_EQ(support::child<QPlainTextEdit>(&again, "InvoiceNotes")->toPlainText(), "Payment within 30 days");
}

TEST_F(DataSetDetails, PicturesAreStoredAtOnceAndQuitDropsTheRest)
{
    // Opened in the shared registry before the form, which must use them and leave them open; the
    // last check of this test looks for that.
    store::tables().open(data.path(), "TVKPJ");
    store::tables().open(data.path(), "TVKPM");
    const QString logo = pictureFile("logo.png");
    const QString footer = pictureFile("footer.png");
    {
        datasets::EDITPROJ form;
        form.show();
        world.files.answer(logo);
        ASSERT_TRUE(support::clickButton(&form, "changeLogo"));
        world.files.answer(footer);
        ASSERT_TRUE(support::clickButton(&form, "ChangeFooter"));
        // The footer is stored first and cleared afterwards, so an empty BOTLOGO at the end shows
        // that the clearing reached the record.
        ASSERT_TRUE(support::clickButton(&form, "ClearFooter"));
        world.files.answer("");
        ASSERT_TRUE(support::clickButton(&form, "ChangeFooter"));
        // No picture is saved under this name, so the dialog hands over a file that does not
        // exist. BOTLOGO must stay as ClearFooter left it.
        world.files.answer(QDir(program.path()).filePath("gone.png"));
        ASSERT_TRUE(support::clickButton(&form, "ChangeFooter"));
        EXPECT_FALSE(support::child<QLabel>(&form, "Logo")->pixmap().isNull());
        // Unlike the pictures, typed text waits for Save, so Quit has to lose it.
        support::typeInto(&form, "ProjTitle", "NOT KEPT");
        support::clickButton(&form, "Quit");
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // One request from changeLogo and three from ChangeFooter; ClearFooter asks for no file.
    ASSERT_EQ(world.files.requests().size(), 4u);
    for (const auto& request : world.files.requests()) {
        EXPECT_EQ(request.kind, "choosePicture");
        EXPECT_EQ(request.fileNameLabel, "Select Logo file");
        EXPECT_EQ(request.acceptLabel, "OK");
        EXPECT_EQ(request.filter, "") << "every picture format";
    }
    const store::Table record = projectRecord();
    QFile logoFile(logo);
    ASSERT_TRUE(logoFile.open(QIODevice::ReadOnly));
    // The file's bytes are stored as they are, with no decoding and saving again in between.
    EXPECT_EQ(record.bytes("LOGO"), logoFile.readAll());
    EXPECT_TRUE(record.bytes("BOTLOGO").isEmpty());
    EXPECT_EQ(record.text("PROJTITLE").trimmed(), "NORTH SITE");
    EXPECT_NE(store::tables().find("TVKPJ"), nullptr) << "the caller's tables stay open";
}

}  // namespace
