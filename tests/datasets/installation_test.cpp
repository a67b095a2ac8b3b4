// The installation's own settings file.

#include "common/globals.h"
#include "common/installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes small settings files into a temporary folder, reads them back through Installation::read
// and checks which values are kept and which give way to a default. The parameterised test takes
// its rows from the table below it, pairing file contents with three expected results. Two plain
// tests cover the comparison of the signatory value and the path read uses when given none, which
// depends on the global m.WHEREAMI.
struct SettingsCase {
    const char* name;
    const char* file;  // contents of the settings file; nullptr: no file
    const char* initialPassword;
    bool hasMaster;
    const char* webAddress;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the bytes of the struct.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class InstallationSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(InstallationSettings, AreReadWithTheirDefaults)
{
    const SettingsCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(Installation::fileName());
    if (c.file) {
        // The QFile lives in this block alone, so its destructor flushes and closes it before read
        // opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
    }
    const Installation installation = Installation::read(path);
    EXPECT_EQ(installation.initialPassword(), c.initialPassword);
    EXPECT_EQ(installation.hasSignatoryMaster(), c.hasMaster);
    EXPECT_EQ(installation.makerWebAddress(), c.webAddress);
}

// The limit is ten characters: ABCDEFGHIJ is kept, while the eleven of ABCDEFGHIJK are not cut but
// dropped, giving TARVIK and no master value.
INSTANTIATE_TEST_SUITE_P(
    Installation, InstallationSettings,
    testing::Values(
        SettingsCase{"NoFile", nullptr, "TARVIK", false, ""},
        SettingsCase{"AllSet",
                     "[Installation]\nInitialPassword=START1\nSignatoryMaster=BRINDLE\n"
                     "MakerWebAddress=https://www.example.com/tarvik/\n",
                     "START1", true, "https://www.example.com/tarvik/"},
        SettingsCase{"LowerCaseFallsBack", "[Installation]\nInitialPassword=start\nSignatoryMaster=brindle\n", "TARVIK",
                     false, ""},
        SettingsCase{"TooLongFallsBack", "[Installation]\nInitialPassword=ABCDEFGHIJK\nSignatoryMaster=ABCDEFGHIJK\n",
                     "TARVIK", false, ""},
        SettingsCase{"TenIsEnough", "[Installation]\nInitialPassword=ABCDEFGHIJ\n", "ABCDEFGHIJ", false, ""},
        SettingsCase{"BlankFallsBack", "[Installation]\nInitialPassword=\"   \"\n", "TARVIK", false, ""}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST(Installation, TheMasterValueIsComparedWholeAndOnlyWhenSet)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(Installation::fileName());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Installation]\nSignatoryMaster=BRINDLE\n");
    // The QFile stays in scope here, so without this close the text could still sit in its buffer
    // when read runs.
    file.close();
    const Installation set = Installation::read(path);
    EXPECT_TRUE(set.isSignatoryMaster("BRINDLE"));
    EXPECT_TRUE(set.isSignatoryMaster("BRINDLE   "));
    EXPECT_FALSE(set.isSignatoryMaster("BRINDLEX"));
    EXPECT_FALSE(set.isSignatoryMaster("BRIND"));
    EXPECT_FALSE(set.isSignatoryMaster("brindle"));

    const Installation unset = Installation::read(QDir(dir.path()).filePath("none.ini"));
    // With no value set, an empty or blank entry must not count as equal to the missing one.
    EXPECT_FALSE(unset.isSignatoryMaster(""));
    EXPECT_FALSE(unset.isSignatoryMaster("          "));
}

TEST(Installation, TheFileLiesBesideTheProgram)
{
    QTemporaryDir dir;
    // The file name is appended directly to this global, so it has to end in a separator.
    m.WHEREAMI = dir.path() + QDir::separator();
    QFile file(m.WHEREAMI + "Tarvik.installation.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Installation]\nInitialPassword=BESIDE\n");
    file.close();
    EXPECT_EQ(Installation::read().initialPassword(), "BESIDE");
}

}  // namespace
