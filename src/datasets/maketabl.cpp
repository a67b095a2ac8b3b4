/*
 * Shows one status box for each base table and one for "Others", and on "Do It!" has makeTables do
 * the work in m.DATALOCATION while FormProgress writes its reports into the form. makeTables names
 * a box by its number, so the boxes must stay in the order the constructor adds them.
 */
#include "datasets/maketabl.h"

#include "common/errors.h"
#include "common/globals.h"
#include "common/installation.h"
#include "datasets/creation.h"
#include "platform/services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace datasets {

namespace {

constexpr int BoxColumns = 4;

class FormProgress : public MakeProgress {
public:
    FormProgress(QLabel* message, const QList<StatusBox*>& boxes) : message_(message), boxes_(boxes) {}
    void message(const QString& text) override
    {
        message_->setText(text);
        // setText alone only asks for a repaint later, and doIt does not return to the event loop
        // while the tables are made.
        message_->repaint();
    }
    void status(int box, const QString& text) override { boxes_[box]->setText(text); }

private:
    QLabel* message_;
    // Refers to the form's own list, so a FormProgress must not outlive the form; doIt keeps it as
    // a local.
    const QList<StatusBox*>& boxes_;
};

void unableToLock() { platform::tell("Error", "Unable to Lock System", platform::Icon::None); }

}  // namespace

MAKETABL::MAKETABL(QWidget* parent) : Form("MAKETABL", "Make Tables", parent)
{
    auto* title = new QLabel("Make/Index Tables", this);
    title->setObjectName("Title");
    title->setStyleSheet("font-size: 14pt; font-weight: bold;");
    message_ = new QLabel("Database in: " + m.DATALOCATION, this);
    message_->setObjectName("Message");
    // Keeps the label from reading a path as rich text.
    message_->setTextFormat(Qt::PlainText);

    auto* grid = new QGridLayout;
    for (const BaseTable& table : baseTables())
        boxes_.append(new StatusBox(table.name, table.label, this));
    boxes_.append(new StatusBox("Others", "Others", this));
    // Filled row by row: box 5 goes to row 1, column 1.
    for (int i = 0; i < boxes_.size(); ++i)
        grid->addWidget(boxes_[i], i / BoxColumns, i % BoxColumns);

    // The button's name hides the method inside this constructor, hence this->doIt().
    QPushButton* doIt = formButton(this, "DoIt", "Do It!", [this] { this->doIt(); });
    doIt->setDefault(true);
    auto* quit = new QuitButton(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(doIt);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(message_);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    doIt->setFocus();
}

void MAKETABL::doIt()
{
    FormProgress progress(message_, boxes_);
    switch (makeTables(m.DATALOCATION, m.WHEREAMI + "DEFAULTS", Installation::read().initialPassword(), progress)) {
    case MakeResult::LockPresent:
        unableToLock();
        // Here alone the form stays open and the program goes on; the other two results end it.
        return;
    case MakeResult::LockNotTaken:
        unableToLock();
        break;
    case MakeResult::Done:
        platform::tell("Quit", "Sorry - You Now Have To Exit and ReLoad Tarvik System", platform::Icon::None);
        break;
    }
    tarvik::endProgram(0);
    // Reached only where the end of the program is stood in for (tests).
    accept();
}

}  // namespace datasets
