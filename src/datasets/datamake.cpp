/*
 * Asks for a yes or no on creating a database and gives the answer twice, as the dialog's result
 * and in m.WARNING. The question names the folder in m.DATALOCATION, which must be set before the
 * form is constructed because the text is made once.
 */
#include "datasets/datamake.h"

#include "common/globals.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace datasets {

DATAMAKE::DATAMAKE(QWidget* parent) : Form("DATAMAKE", "Data Location", parent)
{
    auto* warning = new QLabel("Create New Database", this);
    warning->setObjectName("Warning");
    warning->setStyleSheet("color: red; font-weight: bold;");
    warning->setAlignment(Qt::AlignCenter);
    auto* question =
        new QLabel("Are You Sure You Want To Create A New Tarvik Database\nIN FOLDER: " + m.DATALOCATION, this);
    question->setObjectName("Question");
    question->setAlignment(Qt::AlignCenter);
    // Without this QLabel guesses the format, and characters in a folder name could be taken for
    // markup.
    question->setTextFormat(Qt::PlainText);

    auto* create = new QPushButton(accessKeys("\\<Ok - Create The New Database"), this);
    create->setObjectName("Ok");
    auto* back =
        new QPushButton(accessKeys("\\<No - Do Not Create The New Database") + "\n(take me back to locate one)", this);
    back->setObjectName("No");
    connect(create, &QPushButton::clicked, this, [this] {
        // Set before accept(), so the flag already holds when exec() returns.
        m.WARNING = true;
        accept();
    });
    connect(back, &QPushButton::clicked, this, &DATAMAKE::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(question);
    layout->addSpacing(8);
    layout->addWidget(create);
    layout->addWidget(back);
}

void DATAMAKE::reject()
{
    m.WARNING = false;
    Form::reject();
}

}  // namespace datasets
