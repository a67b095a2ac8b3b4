#pragma once
// The job's sale and rental line forms on the register's open tables: the current TVKJOBS row is
// the job, the current TMPJSDT or TMPJRDT row the line an edit form changes. The counters that
// despatch, return and invoice work keep are neither shown nor written here.

#include "common/lineform.h"

namespace jobs {

LineKind jobItemKind(const QString& itemType, FormMode mode);

class ADDJOBSALEITEM : public LineForm {
public:
    explicit ADDJOBSALEITEM(QWidget* parent = nullptr)
        : LineForm(jobItemKind("ASA", FormMode::Adding), FormMode::Adding, parent)
    {
    }
};

class EDITJOBSALEITEM : public LineForm {
public:
    explicit EDITJOBSALEITEM(QWidget* parent = nullptr)
        : LineForm(jobItemKind("ASA", FormMode::Editing), FormMode::Editing, parent)
    {
    }
};

class ADDJOBRENTITEM : public LineForm {
public:
    explicit ADDJOBRENTITEM(QWidget* parent = nullptr)
        : LineForm(jobItemKind("BRE", FormMode::Adding), FormMode::Adding, parent)
    {
    }
};

class EDITJOBRENTITEM : public LineForm {
public:
    explicit EDITJOBRENTITEM(QWidget* parent = nullptr)
        : LineForm(jobItemKind("BRE", FormMode::Editing), FormMode::Editing, parent)
    {
    }
};

}  // namespace jobs
