#pragma once
// The quotation's sale and rental item forms on the register's open tables: the current TVKQUOT
// row is the quotation, the current TMPQSDT or TMPQRDT row the item an edit form changes.

#include "common/lineform.h"

namespace quotations {

LineKind quoteItemKind(const QString& itemType, FormMode mode);

class ADDQUOTESALEITEM : public LineForm {
public:
    explicit ADDQUOTESALEITEM(QWidget* parent = nullptr)
        : LineForm(quoteItemKind("ASA", FormMode::Adding), FormMode::Adding, parent)
    {
    }
};

class EDITQUOTESALEITEM : public LineForm {
public:
    explicit EDITQUOTESALEITEM(QWidget* parent = nullptr)
        : LineForm(quoteItemKind("ASA", FormMode::Editing), FormMode::Editing, parent)
    {
    }
};

class ADDQUOTERENTITEM : public LineForm {
public:
    explicit ADDQUOTERENTITEM(QWidget* parent = nullptr)
        : LineForm(quoteItemKind("BRE", FormMode::Adding), FormMode::Adding, parent)
    {
    }
};

class EDITQUOTERENTITEM : public LineForm {
public:
    explicit EDITQUOTERENTITEM(QWidget* parent = nullptr)
        : LineForm(quoteItemKind("BRE", FormMode::Editing), FormMode::Editing, parent)
    {
    }
};

}  // namespace quotations
