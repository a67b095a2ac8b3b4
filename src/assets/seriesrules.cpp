/*
 * Finds the next generated serial of a prefix by reading the register backwards in serial order,
 * and appends a series of assets one by one. createSeries asks nextSeriesSerial afresh inside each
 * asset's own transaction, so rows appended a moment before are counted. Assets committed before a
 * refusal stay in the register, and the result tells how many there are.
 */
#include "assets/seriesrules.h"

#include "assets/assetrules.h"
#include "common/numbering.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/transaction.h"

#include <algorithm>

namespace assets {

namespace {

bool isLetterOrDigit(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }

// Whether the four characters after the letter are digits.
bool generatedForm(const QString& serial, const QString& prefix)
{
    const QString number = serial.mid(prefix.size() + 1, 4);
    return number.size() == 4 && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

std::optional<QString> nextSeriesSerial(store::Table& assets, const QString& prefix, int step)
{
    store::KeepPlace place(assets);
    assets.setOrder("TVKASST2");
    // The seek aims just beyond the prefix's serials, so one step back gives the highest of them
    // and the loop walks down from there.
    assets.seekNear(JUST_PAST(prefix));
    assets.skip(-1);
    QChar letter = u'A';
    // Without a generated serial the count starts from 999, so step 1 gives A1000 after the
    // prefix.
    int number = 999 + step;
    while (!assets.eof()) {
        const QString last = assets.text("SERIALNO");
        if (!last.startsWith(prefix))
            break;
        if (last.size() > prefix.size() && generatedForm(last, prefix)) {
            letter = last[prefix.size()];
            number = last.mid(prefix.size() + 1, 4).toInt() + step;
            break;
        }
        assets.skip(-1);
        if (assets.bof())  // stayed on the first row, looked at already
            break;
    }
    // A letter passes to the next after 9999: A9999 with step 1 gives 10000, which becomes B1000.
    // A large step can pass several letters.
    while (number > 9999) {
        number -= 9000;
        letter = QChar(letter.unicode() + 1);
        if (!isLetterOrDigit(letter))
            return std::nullopt;
    }
    // The padding keeps four digits for numbers below 1000: A0005 leads to A0006.
    return prefix + letter + QString::number(number).rightJustified(4, u'0');
}

SeriesResult createSeries(store::Table& assets, const QString& prefix, int count, const store::Values& values)
{
    SeriesResult result;
    for (int i = 0; i < count; ++i) {
        // The transaction is left without a commit on either refusal below.
        store::Transaction transaction(assets);
        const std::optional<QString> serial = nextSeriesSerial(assets, prefix);
        if (!serial) {
            result.outcome = SeriesResult::Outcome::PastLastLetter;
            return result;
        }
        store::Values row = values;
        row.insert("SERIALNO", *serial);
        const AssetWrite written = appendAsset(assets, row);
        if (written.refusal != AssetRefusal::None) {
            result.outcome = written.refusal == AssetRefusal::SerialTaken ? SeriesResult::Outcome::SerialTaken
                                                                          : SeriesResult::Outcome::NoCodeLeft;
            result.serial = *serial;
            return result;
        }
        transaction.commit();
        ++result.made;
        result.lastCode = written.code;
    }
    return result;
}

}  // namespace assets
