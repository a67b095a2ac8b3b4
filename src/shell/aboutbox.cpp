#include "shell/aboutbox.h"

#include "common/files.h"
#include "platform/qt_services.h"
#include "shell/product_picture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString MakerWeb = QStringLiteral("https://www.example.com/tarvik/");

// The maker's web address: a click opens it in the browser.
class WebAddress : public QLabel {
public:
    explicit WebAddress(QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("Web"));
        setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(MakerWeb));
        // The label's own link handling is off, so a click anywhere on it goes to
        // mouseReleaseEvent(), which opens the address.
        setTextInteractionFlags(Qt::NoTextInteraction);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { BROWSER(MakerWeb, QString(), false); }
};

}  // namespace

ABOUTTARVIK::ABOUTTARVIK(QWidget* parent) : Form(QStringLiteral("ABOUTTARVIK"), QStringLiteral("About Tarvik"), parent)
{
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setPixmap(productPicture().scaledToWidth(320, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);

    auto* details = new QGridLayout;
    const QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("Contact:"), QStringLiteral("Tarvik Support Desk")},
        {QStringLiteral("Telephone:"), QStringLiteral("+44 (0)20 7946 0958")},
        {QStringLiteral("Mobile:"), QStringLiteral("+44 (0)7700 900461")},
        {QStringLiteral("E-Mail:"), QStringLiteral("support@example.com")},
    };
    int row = 0;
    for (const auto& [label, detail] : lines) {
        details->addWidget(new QLabel(label, this), row, 0);
        details->addWidget(new QLabel(detail, this), row, 1);
        ++row;
    }
    // `row` is carried on from the loop: the pairs fill rows 0 to 3, so the web address lands in
    // row 4.
    details->addWidget(new QLabel(QStringLiteral("Web:"), this), row, 0);
    details->addWidget(new WebAddress(this), row, 1);

    auto* notice = new QLabel(
        QStringLiteral("This program is protected by copyright law. Copying or passing on the program, or any part "
                       "of it, without the maker's written permission is not allowed."),
        this);
    notice->setObjectName(QStringLiteral("Notice"));
    notice->setWordWrap(true);

    auto* quit = new QuitButton(this);
    auto* buttons = new QHBoxLayout;
    // The stretch takes up the spare width and so pushes the button to the right edge.
    buttons->addStretch();
    buttons->addWidget(quit);

    // Only this layout is given the box as parent; the grid and the button row come under it when
    // they are added below.
    auto* form = new QVBoxLayout(this);
    form->addWidget(logo);
    form->addLayout(details);
    form->addWidget(notice);
    form->addLayout(buttons);
    setFixedWidth(360);
}

void ABOUTTARVIK::openModal()
{
    // exec() blocks until the box is closed, so the box can live on the stack and is destroyed on
    // return.
    ABOUTTARVIK box(platform::dialogParent());
    box.exec();
}
