/*
 * Ties asset seeding to the saving of an order or receipt item form. check() asks about new
 * serials and keeps the answers in accepted_, writes() names the asset tables to be taken, and
 * written() seeds and un-seeds from the saved line. The answers travel through accepted_, so
 * check() has to run before written().
 */
#include "purchasing/seedingpart.h"

#include "common/opentables.h"
#include "platform/services.h"
#include "purchasing/seeding.h"
#include "store/registry.h"

namespace purchasing {

namespace {

class SeedingPart : public LinePart {
public:
    explicit SeedingPart(SeedingDocument document) : LinePart(LineSlot::AfterComment), document_(document) {}

    void build(LineForm&) override {}

    bool check(LineForm& form) override
    {
        // Asked now, before the write holds the files: each new serial once.
        accepted_ = askedToAdd(newOwnSerials(form.values().value("SERIALNOS").text(), form.product()->text()),
                               [](const QString& question) {
                                   return platform::askYesNo("Add Asset", question, platform::Icon::Exclamation);
                               });
        // A No merely leaves that serial out of accepted_; it does not stop the line from being
        // saved.
        return true;
    }

    QList<store::Table*> writes(const LineForm&) const override
    {
        QList<store::Table*> tables;
        for (const QString& name : seedingTables())
            tables << &opened(name);
        return tables;
    }

    void written(LineForm& form, const store::Row& line, const store::Values& before) override
    {
        const QString after = line.text("SERIALNOS");
        // Without earlier values there is nothing the line can have lost, so nothing is un-seeded.
        const QStringList removed =
            before.isEmpty() ? QStringList() : removedSerials(before.value("SERIALNOS").text(), after);
        const bool order = document_ == SeedingDocument::Order;
        // Names the saved line itself, so that un-seeding does not take it for another carrier of
        // the serial.
        const LineRow self{order ? "TVKODT" : "TVKRCDT", line.recno()};
        if (order) {
            seedFromOrder(orderSeeding(line, form.header()), accepted_);
            unseedFromOrder(removed, line.text("ORDERNO"), self);
        } else {
            const QString receiptNo = line.text("RECEIPTNO");
            const QString orderNo = line.text("ORDERNO");
            const QString orderItemNo = line.text("ORDITEMNO");
            seedFromReceipt(receiptSeeding(line, form.header()), accepted_);
            unseedFromReceipt(removed, receiptNo, orderNo, orderItemNo, self);
        }
    }

private:
    SeedingDocument document_;
    QSet<QString> accepted_;
};

}  // namespace

LinePartMaker seedingPart(SeedingDocument document)
{
    // Each call makes a new part, so the answers given in one form never reach another.
    return [document] { return std::make_unique<SeedingPart>(document); };
}

}  // namespace purchasing
