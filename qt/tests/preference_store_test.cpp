// The settings in an INI file through QSettings: what a hand-edited file reads as, and what the
// program writes back.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "qt/qt_preference_store.h"
#include "storage/preferences.h"

namespace discant {
namespace {

using Kind = StoredValue::Kind;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    QString Path() const { return folder.filePath(QStringLiteral("Discant.ini")); }
    void WriteFile(const char* text) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray ReadFile() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(PreferenceStoreTest, TellsNumbersFromValuesOfAnotherKind) {
    WriteFile(
        "[General]\n"
        "TEMPO=100\n"
        "VELOCITY=loud\n"
        "INSTRUMENT=12.5\n"
        "TRANSPOSE= -1 \n"
        "STARTUPTOOLS=1, 2\n"
        "BIG=4294967296\n"
        "EMPTY=\n");
    const QtPreferenceStore store(Path());
    const std::pair<std::string_view, StoredValue> cases[] = {
        {"TEMPO", {Kind::Number, 100}},         {"VELOCITY", {Kind::OtherKind, 0}},
        {"INSTRUMENT", {Kind::Number, 12.5}},   {"TRANSPOSE", {Kind::Number, -1}},
        {"STARTUPTOOLS", {Kind::OtherKind, 0}},  // a list
        {"BIG", {Kind::Number, 4294967296.0}},  {"EMPTY", {Kind::OtherKind, 0}},
        {"MISSING", {Kind::Missing, 0}},
    };
    for (const auto& [key, value] : cases) EXPECT_EQ(store.Read(key), value) << key;
}

// Start-up over a hand-edited file: the wrong values fall back alone and are written back.
TEST_F(PreferenceStoreTest, StartUpWritesTheFiveSettingsBackIntoTheFile) {
    WriteFile("[General]\nTEMPO=100\nVELOCITY=loud\nINSTRUMENT=12.5\n");
    {
        QtPreferenceStore store(Path());
        const PlaybackSettings settings = LoadPreferences(store);
        EXPECT_EQ(settings.tempo, 100);
        EXPECT_EQ(settings.velocity, 80);
        EXPECT_EQ(settings.instrument, 51);
    }
    const QByteArray text = ReadFile();
    for (const char* line :
         {"TEMPO=100", "VELOCITY=80", "INSTRUMENT=51", "TRANSPOSE=0", "STARTUPTOOLS=0"}) {
        EXPECT_TRUE(text.contains(line)) << line << " in " << text.toStdString();
    }
    const QtPreferenceStore again(Path());
    EXPECT_EQ(again.Read(kVelocityKey), (StoredValue{Kind::Number, 80}));
}

}  // namespace
}  // namespace discant
