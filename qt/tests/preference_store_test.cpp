// The settings in an INI file through QSettings: what a hand-edited file reads as, and what the
// program writes back.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "qt/qt_preference_store.h"
#include "storage/preferences.h"
#include "tests/support/scratch_nodes.h"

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

// Only a regular file is read and written: a FIFO would block the start, and writing back
// would put a plain file in place of a device. The settings then last for the run only.
TEST_F(PreferenceStoreTest, WhatIsNotARegularFileIsNeitherReadNorWritten) {
    const testing::ScratchNodes nodes(folder.path().toStdString());
    for (const auto& node : nodes.All()) {
        SCOPED_TRACE(node.string());
        QtPreferenceStore store(QString::fromStdString(node.string()));
        EXPECT_EQ(store.Read(kTempoKey), (StoredValue{Kind::Missing, 0}));
        const PlaybackSettings settings = LoadPreferences(store);
        EXPECT_EQ(settings.tempo, DEFAULT_TEMPO);
        EXPECT_EQ(store.Read(kTempoKey), (StoredValue{Kind::Number, DEFAULT_TEMPO}))
            << "kept for the run";
    }
    EXPECT_TRUE(nodes.Untouched());

    WriteFile("[General]\nTEMPO=100\n");
    const QString link = folder.filePath(QStringLiteral("link.ini"));
    QFile::link(Path(), link);
    {
        QtPreferenceStore store(link);
        EXPECT_EQ(LoadPreferences(store).tempo, 100);
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays, the file it leads to is written";
    EXPECT_TRUE(ReadFile().contains("VELOCITY=80"));
}

}  // namespace
}  // namespace discant
