#include "support/application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Constant-initialised: a test file's registration, made during static initialisation, is never
// overwritten by this file's own.
support::ApplicationFactory applicationFactory = nullptr;
}  // namespace

bool support::useApplication(ApplicationFactory factory)
{
    applicationFactory = factory;
    return true;
}

// Every test program runs with a (headless) application object, so forms can be built and driven.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication> app(applicationFactory ? applicationFactory(argc, argv)
                                                         : new QApplication(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
