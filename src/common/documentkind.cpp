/*
 * Looks up the fixed facts that the registers and forms need about a document kind. A company side
 * or item type goes in and its table and field names come out. LineLink turns one stored line into
 * the key of the line it serves. No method here opens a table or changes its object.
 */
#include "common/documentkind.h"

#include <stdexcept>

const CompanyFields& companyFields(CompanySide side)
{
    static const CompanyFields customers{"CUSTOMER",
                                         "Customer",
                                         "TVKCUST",
                                         "TVKCUST1",
                                         "CUSTNAME",
                                         "CU",
                                         &ProgramVariables::CLIENT,
                                         &ProgramVariables::SRCCLIENT};
    static const CompanyFields suppliers{"SUPPLIER",
                                         "Supplier",
                                         "TVKSUPP",
                                         "TVKSUPP1",
                                         "SUPPNAME",
                                         "SU",
                                         &ProgramVariables::SUPPLIER,
                                         &ProgramVariables::SRCSUPPLIER};
    return side == CompanySide::Customer ? customers : suppliers;
}

// The reference points into `items`, so it holds only while this kind and its list stay unchanged.
const ItemKind& DocumentKind::item(const QString& type) const
{
    for (const ItemKind& each : items)
        if (each.type == type)
            return each;
    throw std::invalid_argument(("A " + word + " has no lines of type " + type).toStdString());
}

QStringList DocumentKind::itemTypes() const
{
    QStringList types;
    for (const ItemKind& each : items)
        types << each.type;
    return types;
}

QString DocumentKind::withArticle() const
{
    // The empty test comes first because at(0) needs a character. Only the first letter counts,
    // not its sound.
    const bool vowel = !word.isEmpty() && QStringLiteral("AEIOU").contains(word.at(0).toUpper());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + word;
}

QString LineLink::servedType(const store::Row& line) const
{
    if (!fixedType.isEmpty())
        return fixedType;
    if (!typeField.isEmpty())
        return line.text(typeField);
    return line.text(QStringLiteral("ITEMTYPE"));
}

QString LineLink::servedKey(const store::Row& line) const
{
    const QString item = line.text(itemField);
    // Blankness is judged on trimmed text, but the key keeps the fields' text untrimmed, padding
    // included.
    if (item.trimmed().isEmpty() || line.text(parentField).trimmed().isEmpty())
        return {};
    return line.text(parentField) + servedType(line) + item;
}
