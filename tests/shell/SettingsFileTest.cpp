// The settings file read at start-up and written back in full at shutdown:
// every key with its default, in the order the program reads and writes them.
#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/SettingsFile.h"

namespace {

// The start folder every Settings begins with; defaults() builds the expected folder values from
// it, with ShotDir left bare and the other four folders given a trailing "/".
constexpr const char* kStartDir = "/home/operator/cases";

// The state structs that keep settings, as the main form holds them.
struct Settings {
    MarletSource source;
    MarletView view;
    MarletTelemetry telemetry;
    MarletExport exports;
    MarletWindow window;

    Settings() { window.StartDir = kStartDir; }
    // Built afresh on each call from the five members, in the order source, view, telemetry,
    // exports, window; the tests read the results back from these same members after readSettings.
    shell::SettingsTargets targets() { return {source, view, telemetry, exports, window}; }
};

// at() throws std::out_of_range when OutputNames has no entry for the kind, so a missing name
// fails the test loudly instead of reading as empty text.
std::string nameOf(const MarletExport& e, exporting::ExportKind kind) { return e.OutputNames.at(kind).toStdString(); }

// The members as key=value text, so a case lists only what differs from the defaults.
std::map<std::string, std::string> membersOf(const Settings& s) {
    const MarletExport& e = s.exports;
    const MarletTelemetry& t = s.telemetry;
    using enum exporting::ExportKind;
    // Numbers and flags become decimal text through std::to_string, so a bool reads "0" or "1";
    // the map's keys are the test's own names, not the file's (GpsBaudRate stands for GPS_Rate,
    // ExportKind for Avi-Jpeg).
    return {
        {"ShotDir", e.ShotDir.toStdString()},       {"AviDir", e.AviDir.toStdString()},
        {"JpegDir", e.JpegDir.toStdString()},       {"FileDir", s.source.FileDir.toStdString()},
        {"DataDir", e.DataDir.toStdString()},       {"AviFileName", nameOf(e, Avi)},
        {"JpegPathName", nameOf(e, Jpg)}, {"DataFileName", nameOf(e, Raw)},
        {"GpsState", std::to_string(t.GpsState)},   {"SpeedInMph", std::to_string(t.SpeedInMph)},
        {"GpsComPort", std::to_string(t.GpsComPort)}, {"GpsBaudRate", std::to_string(t.GpsBaudRate)},
        {"ExportSize", std::to_string(e.ExportSize)}, {"OsdOn", std::to_string(s.view.OsdOn)},
        {"ExportKind", std::to_string(e.ExportKind)}, {"WindowNormal", std::to_string(s.window.WindowNormal)},
        {"DebugConsole", std::to_string(s.window.DebugConsole)},
    };
}

// What a Settings holds after reading no file or an empty one; for example, AviDir is
// "/home/operator/cases/" while ShotDir is "/home/operator/cases".
std::map<std::string, std::string> defaults() {
    const std::string start = kStartDir;
    return {
        {"ShotDir", start},        {"AviDir", start + "/"},  {"JpegDir", start + "/"}, {"FileDir", start + "/"},
        {"DataDir", start + "/"},  {"AviFileName", "AVI"},   {"JpegPathName", "JPG"},  {"DataFileName", "RAW"},
        {"GpsState", "0"},         {"SpeedInMph", "0"},      {"GpsComPort", "0"},      {"GpsBaudRate", "1"},
        {"ExportSize", "1"},       {"OsdOn", "1"},           {"ExportKind", "0"},      {"WindowNormal", "1"},
        {"DebugConsole", "0"},
    };
}

// With nullopt the file is never given text, which matches a missing settings file; an empty
// QByteArray gives it empty text instead, and both must yield the defaults.
std::unique_ptr<Settings> readFrom(const std::optional<QByteArray>& text) {
    shell::IniFile file;
    if (text) file.setText(*text);
    auto settings = std::make_unique<Settings>();
    shell::readSettings(file, settings->targets());
    return settings;
}

}  // namespace

TEST(SettingsFile, FilesGiveMembers) {
    struct Case {
        const char* name;
        std::optional<QByteArray> text;
        std::map<std::string, std::string> differences;
    };
    // Letter case of sections and keys does not matter, CRLF ends are accepted, and a key counts
    // only in its own section. Any nonzero Time_Stamp reads as on. Values such as "fast", "1x", an
    // empty value, "0.5", "yes" and a number beyond int range each leave their default.
    const Case cases[] = {
        {"no file", std::nullopt, {}},
        {"empty file", QByteArray(""), {}},
        {"overlay value 5 reads as on", QByteArray("[State]\nTime_Stamp=5\n"), {{"OsdOn", "1"}}},
        {"overlay off", QByteArray("[State]\nTime_Stamp=0\n"), {{"OsdOn", "0"}}},
        {"malformed numbers keep their defaults",
         QByteArray("[Settings]\nGPS_Rate=fast\nGPS_State=1x\n[State]\nAvi_Size=\nWindow_State=0.5\n"
                    "Time_Stamp=yes\n[Debug]\nDebug=99999999999\n"),
         {}},
        {"every key set, CRLF, other order and letter case",
         QByteArray("[debug]\r\ndebug=1\r\n[State]\r\nWindow_State=0\r\nAvi-Jpeg=2\r\nAvi_Size=3\r\n"
                    "[Settings]\r\nDATA_File_Name=D\r\nJpeg_Path_Name=J\r\nAvi_File_Name=A\r\n"
                    "Shot_Dir=/s\r\nAvi_Dir=/a/\r\nJpeg_Dir=/j/\r\nFile_Dir=/f/\r\nDATA_Dir=/d/\r\n"
                    "GPS_State=1\r\nGPS_SpeedUnit=1\r\nGPS_Comport=3\r\nGPS_Rate=4\r\n"),
         {{"DebugConsole", "1"}, {"WindowNormal", "0"}, {"ExportKind", "2"}, {"ExportSize", "3"},
          {"DataFileName", "D"}, {"JpegPathName", "J"}, {"AviFileName", "A"}, {"ShotDir", "/s"},
          {"AviDir", "/a/"}, {"JpegDir", "/j/"}, {"FileDir", "/f/"}, {"DataDir", "/d/"}, {"GpsState", "1"},
          {"SpeedInMph", "1"}, {"GpsComPort", "3"}, {"GpsBaudRate", "4"}}},
        {"keys in the wrong section are not read", QByteArray("[Settings]\nTime_Stamp=0\nDebug=1\n"), {}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> expected = defaults();
        // Laying the differences over the defaults gives the full expected map, so a member that
        // changes when it should not shows up in the comparison.
        for (const auto& [member, value] : c.differences) expected[member] = value;
        // Streaming the case name labels which case failed, since all cases share one test.
        EXPECT_EQ(membersOf(*readFrom(c.text)), expected) << c.name;
    }
}

TEST(SettingsFile, AFirstStartWritesEveryKeyInOrder) {
    shell::IniFile file;
    const std::unique_ptr<Settings> settings = readFrom(std::nullopt);
    // The program path is written under Application_Path as Quillon, and the start folder as
    // Viewer_Path.
    shell::writeSettings(settings->targets(), "/opt/quillon/quillon", file);
    // On a first start every key is written in a fixed order within each section, with LF line
    // ends and no blank lines between sections.
    EXPECT_EQ(file.text().toStdString(),
              "[Application_Path]\nQuillon=/opt/quillon/quillon\nViewer_Path=/home/operator/cases\n"
              "[Settings]\nShot_Dir=/home/operator/cases\nAvi_Dir=/home/operator/cases/\n"
              "Jpeg_Dir=/home/operator/cases/\nFile_Dir=/home/operator/cases/\nDATA_Dir=/home/operator/cases/\n"
              "Avi_File_Name=AVI\nJpeg_Path_Name=JPG\nDATA_File_Name=RAW\nGPS_State=0\nGPS_SpeedUnit=0\n"
              "GPS_Comport=0\nGPS_Rate=1\n"
              "[State]\nAvi_Size=1\nTime_Stamp=1\nAvi-Jpeg=0\nWindow_State=1\n"
              "[Debug]\nDebug=0\n");
}

TEST(SettingsFile, AnOverlayValueOf5IsWrittenBackAs1) {
    shell::IniFile file;
    file.setText("[State]\nTime_Stamp=5\n");
    Settings settings;
    shell::readSettings(file, settings.targets());
    shell::writeSettings(settings.targets(), "/q", file);
    // Reading 5 sets OsdOn to true, and writing uses the member, so the file holds 1 afterwards.
    EXPECT_EQ(file.readString("State", "Time_Stamp", ""), "1");
}

// A file the operator keeps by hand comes back unchanged when nothing changed
// but what the program writes anyway.
TEST(SettingsFile, AnUnchangedFileIsWrittenBackAsItWas) {
    // Holds a comment line, CRLF ends, blank lines, an unknown key and an unknown section; writing
    // back must keep all of them and the key order, changing nothing when the values match.
    const QByteArray original =
        "; Quillon settings\r\n[Application_Path]\r\nQuillon=/q\r\nViewer_Path=/home/operator/cases\r\n\r\n"
        "[Settings]\r\nShot_Dir=/shots\r\nAvi_Dir=/avi/\r\nJpeg_Dir=/jpg/\r\nFile_Dir=/vod/\r\nDATA_Dir=/raw/\r\n"
        "Avi_File_Name=AVI\r\nJpeg_Path_Name=JPG\r\nDATA_File_Name=RAW\r\nGPS_State=0\r\nGPS_SpeedUnit=1\r\n"
        "GPS_Comport=2\r\nGPS_Rate=1\r\nOld_Key=from an older version\r\n\r\n"
        "[State]\r\nAvi_Size=1\r\nTime_Stamp=1\r\nAvi-Jpeg=1\r\nWindow_State=1\r\n\r\n[Debug]\r\nDebug=0\r\n"
        "[Printer]\r\nMargin=4\r\n";
    shell::IniFile file;
    file.setText(original);
    Settings settings;
    shell::readSettings(file, settings.targets());
    shell::writeSettings(settings.targets(), "/q", file);
    EXPECT_EQ(file.text().toStdString(), original.toStdString());
}
