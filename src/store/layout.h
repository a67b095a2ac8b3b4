#pragma once
// A table's stored layout: its fields in stored order and its tags. Every workstation of a data set
// reads the same layout, so the order, types, widths and decimals are binding.

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

enum class FieldType {
    Character,  // C(w): blank-padded to its width
    Numeric,  // N(w,d): w characters in all, sign and point included, d decimals
    Date,  // D: yyyymmdd, the empty date eight blanks
    Logical,  // L
    Memo,  // M: text of any length
    Picture,  // G: an embedded picture (bytes)
};

// Significant digits a numeric field may hold: its values are stored as doubles, exact to 15.
constexpr int maxNumericDigits = 15;

struct Field {
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;  // Character and Numeric only
    int decimals = 0;  // Numeric only

    friend bool operator==(const Field&, const Field&) = default;
};

// A tag orders a table by the concatenation of its key fields at their full stored widths
// (dates as yyyymmdd), compared byte by byte.
struct Tag {
    QString name;
    QStringList fields;
    bool descending = false;

    friend bool operator==(const Tag&, const Tag&) = default;
};

struct Layout {
    QString table;
    QList<Field> fields;
    QList<Tag> tags;

    const Field* field(const QString& name) const
    {
        for (const Field& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }
    const Tag* tag(const QString& name) const
    {
        for (const Tag& t : tags)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    }

    friend bool operator==(const Layout&, const Layout&) = default;
};

inline Field character(const QString& name, int width) { return {name, FieldType::Character, width, 0}; }
inline Field numeric(const QString& name, int width, int decimals = 0)
{
    return {name, FieldType::Numeric, width, decimals};
}
inline Field date(const QString& name) { return {name, FieldType::Date, 8, 0}; }
inline Field logical(const QString& name) { return {name, FieldType::Logical, 1, 0}; }
inline Field memo(const QString& name) { return {name, FieldType::Memo, 0, 0}; }
inline Field picture(const QString& name) { return {name, FieldType::Picture, 0, 0}; }

}  // namespace store
