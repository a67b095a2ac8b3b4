#include "support/widgets.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

namespace support {

bool clickButton(const QWidget* parent, const QString& nameOrCaption)
{
    auto* button = parent->findChild<QAbstractButton*>(nameOrCaption);
    if (!button) {
        for (QAbstractButton* candidate : parent->findChildren<QAbstractButton*>()) {
            if (candidate->text().remove('&') == QString(nameOrCaption).remove('&')) {
                button = candidate;
                break;
            }
        }
    }
    if (!button) {
        ADD_FAILURE() << "No button \"" << nameOrCaption.toStdString() << "\"";
        return false;
    }
    if (!button->isEnabled())
        return false;
    button->click();
    return true;
}

void typeInto(const QWidget* parent, const QString& editName, const QString& text)
{
    QLineEdit* edit = child<QLineEdit>(parent, editName);
    if (!edit)
        return;
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target, key, modifiers);
}

QString grabPng(QWidget* widget, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + ".png");
    if (!widget->grab().save(path))
        ADD_FAILURE() << "Could not save " << path.toStdString();
    return path;
}

}  // namespace support
