#pragma once
// The data-set schema as versioned data. Every table, field and tag is written once, in schema.cpp,
// with the structure version it arrived in (and any earlier width, or the version a field left);
// the layouts at a version, the tables creation makes and the changes of every upgrade step are all
// derived from that one description, so creation and upgrade cannot drift apart.

#include "store/layout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace datasets {

// The table's layout as a data set at `version` has it ("1.00" ... "1.19"), or none when the table
// does not exist yet at that version. Table names compare without regard to case.
std::optional<store::Layout> layoutAt(const QString& table, const QString& version);

// The container's tables at `version`, in their stored order. The container lists tables in the
// order they were made: creation's nineteen in its order, then each step's in the order the step
// creates them. TVKBLOCK lies outside the container and is never listed.
QStringList containerTables(const QString& version);

// The nineteen base tables exactly as creation makes them, in creation order. They are the "1.00"
// layouts except that EMAIL is already 50 wide: only data sets made before that width existed
// need the step to "1.01".
QList<store::Layout> creationLayouts();

enum class ChangeKind {
    CreateTable,  // when its table file is missing
    AddFields,  // when the table has no field named as `guard` with the guard's type
    SetWidth,  // when the field's width passes `widthTest` against `guardWidth`
    RemoveField,  // when the table has the field
    BuildTag,  // always; replaces a tag of the same name
    DataRule,  // a rule over the rows that fills no added field; it has no guard
};

// Rules over the rows that a step applies besides its layout changes; the upgrade carries them out.
enum class DataRule {
    None,
    AssetSwap,  // TVKASST: product and serial numbers change places, LOCATION emptied
    NominalToSalenom,  // TVKCUST: SALENOM takes NOMINAL before NOMINAL is removed
    JobItemType,  // TVKODT: JOBITEMTYPE "ASA" / "BRE" / empty from JOBNO and JOBITEMNO
    AssetQuantity,  // TVKASST: every asset's QTY becomes 1
    RenumberAssetCodeOne,  // TVKASST: duplicate assets with code 1 get new codes
};

enum class WidthTest { Equals, Differs };

struct Change {
    ChangeKind kind = ChangeKind::CreateTable;
    QString table;
    store::Layout layout;  // CreateTable: the table as the step creates it, tags included
    QList<store::Field> fields;  // AddFields: the fields in the order added (each goes at the end
                                 // of the table); SetWidth: the field with its new width;
                                 // RemoveField: the field as it was
    store::Tag tag;  // BuildTag
    store::Field guard;  // AddFields
    WidthTest widthTest = WidthTest::Equals;  // SetWidth
    int guardWidth = 0;  // SetWidth
    // AddFields: the rule that fills the added fields, run right after them under their guard;
    // DataRule: the rule to run at this point of the step.
    DataRule rule = DataRule::None;
};

struct Step {
    QString from;
    QString to;
    QList<Change> changes;  // in the order the step makes them
    DataRule dataRule = DataRule::None;
};

// The step that starts at `fromVersion` (trailing blanks ignored), or none when no step starts at
// exactly that text ("1.0" starts none).
std::optional<Step> upgradeStep(const QString& fromVersion);

// Whether the change's guard lets it run on a data set whose table has `current` as its layout
// (null when the table's file is missing). Only CreateTable runs on a missing table.
bool isNeeded(const Change& change, const store::Layout* current);

}  // namespace datasets
