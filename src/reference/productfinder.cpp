/*
 * Moves a product table to what the user types or to its first or last row, and keeps the grid in
 * step. Each edit in the box runs quickFindProduct on the grid's own table and then refreshes the
 * grid, so the table's current row is all that the two share.
 */
#include "reference/productfinder.h"

#include "common/forms.h"
#include "common/grid.h"
#include "common/picturebutton.h"
#include "common/text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

QString productKey(const QString& code) { return fieldKey(code, 30); }

bool quickFindProduct(store::Table& products, const QString& typed)
{
    const QString text = withoutTrailingBlanks(typed);
    // Noted before the seek, because a failed search moves the table.
    const bool wasAtEnd = products.eof();
    const std::int64_t remembered = products.recno();
    if (products.seek(text))
        return true;
    bool found = false;
    products.forEach([&](const store::Row& row) {
        // Only the description is raised here, so the typed text must already be in capitals,
        // which forceCapitals sees to for the box.
        found = row.text(QStringLiteral("DESCRIP")).toUpper().contains(text);
        return !found;
    });
    if (found)
        return true;
    // At the end there is no row to return to by number, so the end is reached again by stepping
    // past the last row.
    if (wasAtEnd) {
        products.bottom();
        products.skip();
    } else {
        products.go(remembered);
    }
    return false;
}

ProductFinder::ProductFinder(Grid* grid, QWidget* parent) : QWidget(parent), box_(new QLineEdit(this))
{
    QToolButton* first =
        pictureButton(this, QStringLiteral("FirstProd"), QStringLiteral("First Product"), QStyle::SP_MediaSkipBackward);
    QToolButton* last =
        pictureButton(this, QStringLiteral("LastProd"), QStringLiteral("Last Product"), QStyle::SP_MediaSkipForward);
    box_->setObjectName(QStringLiteral("QuickPROD"));
    box_->setMaxLength(30);
    box_->setToolTip(QStringLiteral("Quick Find"));
    box_->setMinimumWidth(box_->fontMetrics().horizontalAdvance(QString(20, u'M')));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(box_);
    layout->addWidget(last);

    // Taken once from the grid's model, so grid and table must stay alive as long as the finder
    // can be used.
    store::Table* products = &grid->gridModel()->table();
    auto move = [grid, products](void (store::Table::*to)()) {
        (products->*to)();
        grid->refresh();
        grid->setFocus();
    };
    connect(first, &QToolButton::clicked, this, [move] { move(&store::Table::top); });
    connect(last, &QToolButton::clicked, this, [move] { move(&store::Table::bottom); });
    forceCapitals(box_);
    // Edits only: the picker empties the box on opening without a search.
    connect(box_, &QLineEdit::textEdited, this, [this, grid, products](const QString& text) {
        if (text.isEmpty())
            return;
        quickFindProduct(*products, box_->text());
        grid->refresh();
        // The focus comes back to the box so that typing can go on.
        box_->setFocus();
    });
}
