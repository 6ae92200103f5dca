#include "shell/SettingsFile.h"

#include <variant>

namespace shell {
namespace {

enum class FolderDefault { StartDir, StartDirWithSeparator };

struct TextSetting {
    QString MarletSettings::*member;
    std::variant<FolderDefault, const char*> fallback;
};
struct IntegerSetting {
    int32_t MarletSettings::*member;
    int32_t fallback;
};
// Any non-zero value reads as 1, and 0 or 1 is written back.
struct FlagSetting {
    uint8_t MarletSettings::*member;
    uint8_t fallback;
};

struct Setting {
    const char* section;
    const char* key;
    std::variant<TextSetting, IntegerSetting, FlagSetting> value;
};

const Setting kSettings[] = {
    {"Settings", "Shot_Dir", TextSetting{&MarletSettings::ShotDir, FolderDefault::StartDir}},
    {"Settings", "Avi_Dir", TextSetting{&MarletSettings::AviDir, FolderDefault::StartDirWithSeparator}},
    {"Settings", "Jpeg_Dir", TextSetting{&MarletSettings::JpegDir, FolderDefault::StartDirWithSeparator}},
    {"Settings", "File_Dir", TextSetting{&MarletSettings::FileDir, FolderDefault::StartDirWithSeparator}},
    {"Settings", "DATA_Dir", TextSetting{&MarletSettings::DataDir, FolderDefault::StartDirWithSeparator}},
    {"Settings", "Avi_File_Name", TextSetting{&MarletSettings::AviFileName, "AVI"}},
    {"Settings", "Jpeg_Path_Name", TextSetting{&MarletSettings::JpegPathName, "JPG"}},
    {"Settings", "DATA_File_Name", TextSetting{&MarletSettings::DataFileName, "RAW"}},
    {"Settings", "GPS_State", IntegerSetting{&MarletSettings::GpsState, 0}},
    {"Settings", "GPS_SpeedUnit", IntegerSetting{&MarletSettings::SpeedInMph, 0}},
    {"Settings", "GPS_Comport", IntegerSetting{&MarletSettings::GpsComPort, 0}},
    {"Settings", "GPS_Rate", IntegerSetting{&MarletSettings::GpsBaudRate, 1}},
    {"State", "Avi_Size", IntegerSetting{&MarletSettings::ExportSize, 1}},
    {"State", "Time_Stamp", FlagSetting{&MarletSettings::OsdOn, 1}},
    {"State", "Avi-Jpeg", IntegerSetting{&MarletSettings::ExportKind, 0}},
    {"State", "Window_State", IntegerSetting{&MarletSettings::WindowNormal, 1}},
    {"Debug", "Debug", IntegerSetting{&MarletSettings::DebugConsole, 0}},
};

QString textDefault(const TextSetting& setting, const QString& startDir) {
    if (const char* const* fixed = std::get_if<const char*>(&setting.fallback)) return QString::fromLatin1(*fixed);
    if (std::get<FolderDefault>(setting.fallback) == FolderDefault::StartDir) return startDir;
    return startDir + QLatin1Char('/');
}

}  // namespace

void readSettings(const IniFile& file, MarletSettings& settings) {
    for (const Setting& entry : kSettings) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (const auto* text = std::get_if<TextSetting>(&entry.value)) {
            settings.*(text->member) = file.readString(section, key, textDefault(*text, settings.StartDir));
        } else if (const auto* integer = std::get_if<IntegerSetting>(&entry.value)) {
            settings.*(integer->member) = file.readInteger(section, key, integer->fallback);
        } else {
            const auto& flag = std::get<FlagSetting>(entry.value);
            settings.*(flag.member) = file.readInteger(section, key, flag.fallback) != 0 ? 1 : 0;
        }
    }
}

void writeSettings(const MarletSettings& settings, const QString& programPath, IniFile& file) {
    const QString applicationPath = QStringLiteral("Application_Path");
    file.writeString(applicationPath, QStringLiteral("Quillon"), programPath);
    file.writeString(applicationPath, QStringLiteral("Viewer_Path"), settings.StartDir);
    for (const Setting& entry : kSettings) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (const auto* text = std::get_if<TextSetting>(&entry.value)) {
            file.writeString(section, key, settings.*(text->member));
        } else if (const auto* integer = std::get_if<IntegerSetting>(&entry.value)) {
            file.writeInteger(section, key, settings.*(integer->member));
        } else {
            const auto& flag = std::get<FlagSetting>(entry.value);
            file.writeInteger(section, key, settings.*(flag.member) != 0 ? 1 : 0);
        }
    }
}

}  // namespace shell
