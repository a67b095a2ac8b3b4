#pragma once
// Data sets for tests, made in-process by the program's own creation and upgrade code (the code
// make_dataset runs). Header only, for the test programs that link tarvik_datasets:
//
//     QTemporaryDir dir;
//     support::makeDataSet(dir.path());          // at the program's version, "1.19"
//     support::makeDataSet(other.path(), "1.12");

#include "common/installation.h"
#include "datasets/creation.h"

#include <QString>

namespace support {

// A new data set in `folder` at structure version `version`; its ADMIN has the default initial
// password ("TARVIK").
inline void makeDataSet(const QString& folder, const QString& version = QStringLiteral("1.19"))
{
    datasets::makeDataSet(folder, version, Installation::defaultInitialPassword());
}

}  // namespace support
