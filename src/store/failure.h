#pragma once
// The one failure type the program raises for a step that did not work. It carries what the error
// box shows: a number, the nature (message), details and where it was raised. Any failure that no
// guarded step catches reaches the general handler, which reports it and ends the program.

#include <QString>

#include <source_location>
#include <stdexcept>

namespace tarvik {

class Failure : public std::runtime_error {
public:
    Failure(int number, const QString& nature, const QString& details = {},
            std::source_location where = std::source_location::current())
        : std::runtime_error(nature.toStdString()), number_(number), nature_(nature), details_(details), where_(where)
    {
    }

    int number() const { return number_; }
    const QString& nature() const { return nature_; }
    const QString& details() const { return details_; }
    QString procedure() const { return QString::fromUtf8(where_.function_name()); }
    int line() const { return static_cast<int>(where_.line()); }

private:
    int number_;
    QString nature_;
    QString details_;
    std::source_location where_;
};

// Error numbers of the program's own failures; other failures keep the number their source gives.
namespace errors {
inline constexpr int FileNotFound = 1;
inline constexpr int FileInUse = 3;
inline constexpr int RecordOutOfRange = 5;
inline constexpr int FileExists = 7;
inline constexpr int DataTypeMismatch = 9;
inline constexpr int AliasInUse = 24;
inline constexpr int NoOrderSet = 26;
inline constexpr int NumericOverflow = 39;
inline constexpr int FieldNotFound = 47;
inline constexpr int TableNotOpen = 52;
inline constexpr int ExclusiveRequired = 110;
inline constexpr int TagNotFound = 1683;
inline constexpr int CannotOpenExclusively = 1705;
inline constexpr int StoreFailure = 1104;
inline constexpr int PrinterFailure = 1958;
}  // namespace errors

}  // namespace tarvik
