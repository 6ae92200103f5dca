// Where the settings live: beside the program when its folder can be
// written, else in the user's configuration folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/SettingsPath.h"

// The writability check is passed in as a function, so each case can pick a writable or read-only
// program folder.
TEST(SettingsPath, BesideTheProgramOrInTheConfigurationFolder) {
    QTemporaryDir folder;
    const QString program = folder.filePath("bin/quillon");
    const QString beside = folder.filePath("bin/quillon.ini");
    // The fallback lives in a quillon folder inside the configuration folder, named Quillon.ini.
    const QString fallback = folder.filePath("config/quillon/Quillon.ini");
    const auto writable = [](const QString&) { return true; };
    const auto readOnly = [](const QString&) { return false; };

    shell::SettingsLocation location = shell::settingsLocation(program, folder.filePath("config"), writable);
    EXPECT_EQ(location.readPath, beside);
    EXPECT_EQ(location.writePath, beside);

    location = shell::settingsLocation(program, folder.filePath("config"), readOnly);
    EXPECT_EQ(location.readPath, fallback);
    EXPECT_EQ(location.writePath, fallback);

    // An installed file beside a read-only program is the first start's starting point.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("bin")));
    QFile installed(beside);
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    // A file already beside a read-only program is read, but writes go to the fallback.
    location = shell::settingsLocation(program, folder.filePath("config"), readOnly);
    EXPECT_EQ(location.readPath, beside);
    EXPECT_EQ(location.writePath, fallback);

    ASSERT_TRUE(QDir().mkpath(folder.filePath("config/quillon")));
    QFile own(fallback);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    // Once the fallback file exists, it wins over the installed one for reading.
    location = shell::settingsLocation(program, folder.filePath("config"), readOnly);
    EXPECT_EQ(location.readPath, fallback);
}

TEST(SettingsPath, TheExtensionOfTheProgramIsReplaced) {
    const auto writable = [](const QString&) { return true; };
    // The ".exe" is replaced by ".ini", not kept with ".ini" added after it.
    EXPECT_EQ(shell::settingsLocation("/opt/q/Quillon.exe", "/c", writable).writePath, "/opt/q/Quillon.ini");
}

TEST(SettingsPath, AFileCanBeWrittenWhenItOrItsFolderIsWritable) {
    QTemporaryDir folder;
    EXPECT_TRUE(shell::fileCanBeWritten(folder.filePath("new.ini")));
    // A file whose folder does not exist cannot be written.
    EXPECT_FALSE(shell::fileCanBeWritten(folder.filePath("no/such/folder/new.ini")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("a-folder.ini")));
    // A folder bearing the file's name cannot be written as a file.
    EXPECT_FALSE(shell::fileCanBeWritten(folder.filePath("a-folder.ini")));
}
