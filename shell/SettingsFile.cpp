#include "shell/SettingsFile.h"

#include <variant>

namespace shell {
namespace {

enum class FolderDefault { StartDir, StartDirWithSeparator };

// Each setting names its member through a function of the targets, so one
// table reaches members of several structs.
struct TextSetting {
    QString& (*member)(const SettingsTargets&);
    std::variant<FolderDefault, const char*> fallback;
};
struct IntegerSetting {
    int32_t& (*member)(const SettingsTargets&);
    int32_t fallback;
};
// Any non-zero value reads as 1, and 0 or 1 is written back.
struct FlagSetting {
    uint8_t& (*member)(const SettingsTargets&);
    uint8_t fallback;
};

struct Setting {
    const char* section;
    const char* key;
    std::variant<TextSetting, IntegerSetting, FlagSetting> value;
};

using T = const SettingsTargets&;

const Setting kSettings[] = {
    {"Settings", "Shot_Dir", TextSetting{[](T t) -> QString& { return t.exports.ShotDir; }, FolderDefault::StartDir}},
    {"Settings", "Avi_Dir",
     TextSetting{[](T t) -> QString& { return t.exports.AviDir; }, FolderDefault::StartDirWithSeparator}},
    {"Settings", "Jpeg_Dir",
     TextSetting{[](T t) -> QString& { return t.exports.JpegDir; }, FolderDefault::StartDirWithSeparator}},
    {"Settings", "File_Dir",
     TextSetting{[](T t) -> QString& { return t.source.FileDir; }, FolderDefault::StartDirWithSeparator}},
    {"Settings", "DATA_Dir",
     TextSetting{[](T t) -> QString& { return t.exports.DataDir; }, FolderDefault::StartDirWithSeparator}},
    {"Settings", "Avi_File_Name", TextSetting{[](T t) -> QString& { return t.exports.AviFileName; }, "AVI"}},
    {"Settings", "Jpeg_Path_Name", TextSetting{[](T t) -> QString& { return t.exports.JpegPathName; }, "JPG"}},
    {"Settings", "DATA_File_Name", TextSetting{[](T t) -> QString& { return t.exports.DataFileName; }, "RAW"}},
    {"Settings", "GPS_State", IntegerSetting{[](T t) -> int32_t& { return t.telemetry.GpsState; }, 0}},
    {"Settings", "GPS_SpeedUnit", IntegerSetting{[](T t) -> int32_t& { return t.telemetry.SpeedInMph; }, 0}},
    {"Settings", "GPS_Comport", IntegerSetting{[](T t) -> int32_t& { return t.telemetry.GpsComPort; }, 0}},
    {"Settings", "GPS_Rate", IntegerSetting{[](T t) -> int32_t& { return t.telemetry.GpsBaudRate; }, 1}},
    {"State", "Avi_Size", IntegerSetting{[](T t) -> int32_t& { return t.exports.ExportSize; }, 1}},
    {"State", "Time_Stamp", FlagSetting{[](T t) -> uint8_t& { return t.view.OsdOn; }, 1}},
    {"State", "Avi-Jpeg", IntegerSetting{[](T t) -> int32_t& { return t.exports.ExportKind; }, 0}},
    {"State", "Window_State", IntegerSetting{[](T t) -> int32_t& { return t.window.WindowNormal; }, 1}},
    {"Debug", "Debug", IntegerSetting{[](T t) -> int32_t& { return t.window.DebugConsole; }, 0}},
};

QString textDefault(const TextSetting& setting, const QString& startDir) {
    if (const char* const* fixed = std::get_if<const char*>(&setting.fallback)) return QString::fromLatin1(*fixed);
    if (std::get<FolderDefault>(setting.fallback) == FolderDefault::StartDir) return startDir;
    return startDir + QLatin1Char('/');
}

}  // namespace

void readSettings(const IniFile& file, const SettingsTargets& targets) {
    for (const Setting& entry : kSettings) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (const auto* text = std::get_if<TextSetting>(&entry.value)) {
            text->member(targets) = file.readString(section, key, textDefault(*text, targets.window.StartDir));
        } else if (const auto* integer = std::get_if<IntegerSetting>(&entry.value)) {
            integer->member(targets) = file.readInteger(section, key, integer->fallback);
        } else {
            const auto& flag = std::get<FlagSetting>(entry.value);
            flag.member(targets) = file.readInteger(section, key, flag.fallback) != 0 ? 1 : 0;
        }
    }
}

void writeSettings(const SettingsTargets& targets, const QString& programPath, IniFile& file) {
    const QString applicationPath = QStringLiteral("Application_Path");
    file.writeString(applicationPath, QStringLiteral("Quillon"), programPath);
    file.writeString(applicationPath, QStringLiteral("Viewer_Path"), targets.window.StartDir);
    for (const Setting& entry : kSettings) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (const auto* text = std::get_if<TextSetting>(&entry.value)) {
            file.writeString(section, key, text->member(targets));
        } else if (const auto* integer = std::get_if<IntegerSetting>(&entry.value)) {
            file.writeInteger(section, key, integer->member(targets));
        } else {
            const auto& flag = std::get<FlagSetting>(entry.value);
            file.writeInteger(section, key, flag.member(targets) != 0 ? 1 : 0);
        }
    }
}

}  // namespace shell
