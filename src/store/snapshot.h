#pragma once
// One state of a whole data set, for the back-up. Under the snapshot claim (claims.h), so that no
// write spanning several files is under way, the table files are listed and a read is begun on
// each; the claim is let go at once, and each file is then copied as its read sees it. Other
// workstations go on writing meanwhile: a commit to a file waits only until that file is copied,
// however long that takes (the reads are announced: claims.h, BackUpReads).
// The data set is held open shared for the snapshot's life, so no pack, structure upgrade or
// restore (exclusive use) runs in between, nor does a snapshot begin during one.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace store {

class DataSetSnapshot {
public:
    // `isTableFile` picks the files of the folder to take.
    DataSetSnapshot(const QString& folder, const std::function<bool(const QString&)>& isTableFile, int waitMs = 10000);
    ~DataSetSnapshot();
    DataSetSnapshot(const DataSetSnapshot&) = delete;
    DataSetSnapshot& operator=(const DataSetSnapshot&) = delete;

    // Empty when the snapshot is held; otherwise why not, and nothing is held.
    const QString& error() const;
    // The files taken, in name order.
    const QStringList& files() const;
    // Writes the file as the snapshot sees it to `destination` (replaced), and ends its read.
    bool copy(const QString& file, const QString& destination, QString& error);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace store
