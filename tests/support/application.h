#pragma once
// Every test program runs with one application object, made by the test main. A program whose
// tests need another kind names it once, at namespace scope in one of its files:
//
//     static const bool usesTarvikApplication = support::useApplication(
//         [](int& argc, char** argv) -> QApplication* { return new TarvikApplication(argc, argv); });

class QApplication;

namespace support {

using ApplicationFactory = QApplication* (*)(int& argc, char** argv);

bool useApplication(ApplicationFactory factory);

}  // namespace support
