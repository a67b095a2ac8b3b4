/*
 * Reads and writes single fields of TVKPM rows through two shared helpers, which build the key as
 * designator followed by code and restore the caller's place on return. The typed accessors only
 * choose the field and convert the value. A read that finds no row yields the field's blank value,
 * whereas a write first adds the row.
 */
#include "common/params.h"

#include "store/keepplace.h"
#include "store/registry.h"

#include <algorithm>

namespace {

// Reads one field of the row found, or the field's blank value when none is.
store::Value readParameter(const QString& designator, const QString& code, const QString& field)
{
    store::Table& parameters = store::tables().get("TVKPM");
    store::KeepPlace keep(parameters);
    parameters.setOrder("TVKPM");
    parameters.seek(designator + code);
    return parameters.value(field);
}

void writeParameter(const QString& designator, const QString& code, const QString& field, const store::Value& value)
{
    store::Table& parameters = store::tables().get("TVKPM");
    store::KeepPlace keep(parameters);
    parameters.setOrder("TVKPM");
    // After a hit or an append the row concerned is the current one, so the put below serves both
    // cases.
    if (!parameters.seek(designator + code))
        parameters.append({{"DESIGNATOR", designator}, {"CODE", code}});
    parameters.put(field, value);
}

}  // namespace

QString GETDESCBYREF(const QString& designator, const QString& code)
{
    return readParameter(designator, code, "DESCRIP").text();
}

bool GETFLAGBYREF(const QString& designator, const QString& code)
{
    return readParameter(designator, code, "FLAG").logical();
}

QString GETMAPBYREF(const QString& designator, const QString& code)
{
    return readParameter(designator, code, "MAPPEDTO").text();
}

QString GETPARAMTEXT1BYREF(const QString& designator, const QString& code)
{
    return readParameter(designator, code, "PARAMTEXT1").text();
}

// Does its own seek instead of using readParameter, because a missing row must give the default
// while a row holding 0 must give 0; the blank value alone could not tell them apart.
store::Decimal GETPARAMCURR1BYREF(const QString& designator, const QString& code, const store::Decimal& defaultValue)
{
    store::Table& parameters = store::tables().get("TVKPM");
    store::KeepPlace keep(parameters);
    parameters.setOrder("TVKPM");
    return parameters.seek(designator + code) ? parameters.number("PARAMCURR1") : defaultValue;
}

void SETDESCBYREF(const QString& designator, const QString& code, const QString& text)
{
    writeParameter(designator, code, "DESCRIP", text);
}

void SETPARAMTEXT1BYREF(const QString& designator, const QString& code, const QString& text)
{
    // Also true for an empty text, since all_of over no characters holds. Text with any other
    // character is stored as given, its outer blanks included.
    const bool blank = std::all_of(text.begin(), text.end(),
                                   [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
    writeParameter(designator, code, "PARAMTEXT1", blank ? QString() : text);
}

void SETFLAGBYREF(const QString& designator, const QString& code, bool flag)
{
    writeParameter(designator, code, "FLAG", flag);
}
