// The INI file keeps everything it does not change: line ends, comments,
// unknown keys and sections, order. Writing a key touches its line alone.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shell/IniFile.h"

using shell::IniFile;

namespace {

IniFile fromText(const char* text) {
    IniFile file;
    file.setText(QByteArray(text));
    return file;
}

}  // namespace

// The text has CR LF ends, comments marked with ';' and '#', spaces around '=', a trailing space,
// a line with no '=', and a last line with no line end, and all of it must survive a save and a
// load byte for byte.
TEST(IniFile, LoadAndSaveKeepTheBytes) {
    const QByteArray original =
        "; written by hand\r\n[Settings]\r\nShot_Dir = /data/shots \r\nUnknown=kept\r\n\r\n"
        "[Extra]\r\n# another comment\r\nKey=Value\r\nno equals sign here\r\n[State]\r\nTime_Stamp=0";
    QTemporaryDir folder;
    const QString path = folder.filePath("a.ini");
    IniFile first;
    first.setText(original);
    ASSERT_TRUE(first.save(path));
    IniFile second;
    ASSERT_TRUE(second.load(path));
    EXPECT_EQ(second.text(), original);
}

// Section and key names match in any case, values are trimmed on both sides, and a missing key or
// section gives the fallback.
TEST(IniFile, ReadsTrimmedValuesWithoutRegardToCase) {
    const IniFile file = fromText("[Settings]\nShot_Dir = /data/shots \n[STATE]\ntime_stamp=  0\n");
    EXPECT_EQ(file.readString("settings", "SHOT_DIR", "x"), "/data/shots");
    EXPECT_EQ(file.readInteger("State", "Time_Stamp", 1), 0);
    EXPECT_EQ(file.readString("Settings", "Missing", "fallback"), "fallback");
    EXPECT_EQ(file.readString("Nowhere", "Shot_Dir", "fallback"), "fallback");
}

TEST(IniFile, KeysOfOtherSectionsAndCommentsAreNotRead) {
    // A key before any section, a key in another section, and a key commented out with ';' are all
    // ignored.
    const IniFile file = fromText("Debug=1\n[Other]\nDebug=1\n[Debug]\n;Debug=1\n");
    EXPECT_EQ(file.readInteger("Debug", "Debug", 7), 7);
}

TEST(IniFile, IntegersThatAreNotDecimal32BitNumbersGiveTheFallback) {
    struct Case {
        const char* value;
        int32_t expected;
    };
    const Case cases[] = {
        {.value = "5", .expected = 5},
        {.value = "-3", .expected = -3},
        {.value = "+4", .expected = 4},
        {.value = "  12  ", .expected = 12},
        {.value = "", .expected = 9},
        {.value = "abc", .expected = 9},
        {.value = "12x", .expected = 9},
        {.value = "1.5", .expected = 9},
        {.value = "0x10", .expected = 9},
        {.value = "2147483647", .expected = 2147483647},
        {.value = "2147483648", .expected = 9},
        {.value = "- 1", .expected = 9},
        {.value = "99999999999", .expected = 9},
    };
    for (const Case& c : cases) {
        // Each value is wrapped in a one-key file of its own, so one case cannot affect another.
        const IniFile file = fromText(QByteArray("[S]\nK=" + QByteArray(c.value) + "\n").constData());
        EXPECT_EQ(file.readInteger("S", "K", 9), c.expected) << "value '" << c.value << "'";
    }
}

TEST(IniFile, WritingChangesOnlyTheKeysLine) {
    IniFile file = fromText("[A]\r\nx = 1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    // The lookup ignores case, yet the line keeps the file's "x =" and only the " 1" after '=' is
    // replaced.
    file.writeString("a", "X", "10");
    file.writeString("A", "y", "2");  // same value: the line stays as it was
    EXPECT_EQ(file.text(), QByteArray("[A]\r\nx =10\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"));
}

TEST(IniFile, NewKeysGoAfterTheSectionsLastEntryAndNewSectionsAtTheEnd) {
    // The unterminated "z=3" gets a line end before the new section is added, and "w" goes before
    // the blank line that ends section A.
    IniFile file = fromText("[A]\nx=1\n\n[B]\nz=3");
    file.writeString("A", "w", "new");
    file.writeString("C", "v", "4");
    EXPECT_EQ(file.text(), QByteArray("[A]\nx=1\nw=new\n\n[B]\nz=3\n[C]\nv=4\n"));
}

TEST(IniFile, NewLinesTakeTheFilesLineEnds) {
    IniFile file = fromText("[A]\r\nx=1\r\n");
    file.writeInteger("B", "y", -2);
    EXPECT_EQ(file.text(), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=-2\r\n"));
}

// A failed load leaves the text empty, and a save into a folder that does not exist fails.
TEST(IniFile, AMissingFileIsEmpty) {
    QTemporaryDir folder;
    IniFile file = fromText("[A]\nx=1\n");
    EXPECT_FALSE(file.load(folder.filePath("missing.ini")));
    EXPECT_TRUE(file.text().isEmpty());
    EXPECT_FALSE(file.save(folder.filePath("no/such/folder/x.ini")));
}
