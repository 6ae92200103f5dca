/*
 * Builds one table of settings, each a section, a key and a variant saying how the value is kept,
 * and walks that table in the same order to read and to write. The table is built on first use:
 * the folder settings, then one name row per kind of output, then the integer and flag settings.
 * readSettings and writeSettings choose their branch by the variant's alternative, so a setting of
 * an existing kind needs only a row here.
 */
#include "shell/SettingsFile.h"

#include <iterator>
#include <span>
#include <variant>
#include <vector>

namespace shell {
namespace {

// The folder default is the start folder as it is, or the start folder with a '/' after it.
enum class FolderDefault { StartDir, StartDirWithSeparator };

// Each setting names its member through a function of the targets, so one
// table reaches members of several structs.
struct TextSetting {
    QString& (*member)(const SettingsTargets&);
    // Either a fixed text or a FolderDefault, which textDefault resolves against StartDir.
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

// The name a kind of output was last saved under, by its row's key and default.
struct OutputNameSetting {
    // The kind indexes OutputNames on both the read and the write.
    exporting::ExportKind kind;
    const char* fallback;
};

struct Setting {
    const char* section;
    const char* key;
    std::variant<TextSetting, IntegerSetting, FlagSetting, OutputNameSetting> value;
};

using T = const SettingsTargets&;

// The folders come first, then the names of the kinds of output, then the rest.
const Setting kFolderSettings[] = {
    {"Settings", "Shot_Dir", TextSetting{[](T t) -> QString& { return t.exports.ShotDir; }, FolderDefault::StartDir}},
    {"Settings", "Avi_Dir",
     TextSetting{[](T t) -> QString& { return t.exports.AviDir; }, FolderDefault::StartDirWithSeparator}},
    {"Settings", "Jpeg_Dir",
     TextSetting{[](T t) -> QString& { return t.exports.JpegDir; }, FolderDefault::StartDirWithSeparator}},
    {"Settings", "File_Dir",
     TextSetting{[](T t) -> QString& { return t.source.FileDir; }, FolderDefault::StartDirWithSeparator}},
    {"Settings", "DATA_Dir",
     TextSetting{[](T t) -> QString& { return t.exports.DataDir; }, FolderDefault::StartDirWithSeparator}},
};
const Setting kOtherSettings[] = {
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

const std::vector<Setting>& settingsTable() {
    // The lambda runs on the first call only, because a function-local static is initialised once.
    static const std::vector<Setting> table = [] {
        std::vector<Setting> settings(std::begin(kFolderSettings), std::end(kFolderSettings));
        const std::span<const exporting::OutputKind> outputs = exporting::outputKinds();
        // The row gives the key and the default, and kindOfRow(row) gives the kind that indexes
        // OutputNames.
        for (size_t row = 0; row < outputs.size(); ++row)
            settings.push_back({"Settings", outputs[row].nameKey,
                                OutputNameSetting{exporting::kindOfRow(row), outputs[row].defaultName}});
        settings.insert(settings.end(), std::begin(kOtherSettings), std::end(kOtherSettings));
        return settings;
    }();
    return table;
}

// With StartDir "/opt/q", Shot_Dir defaults to "/opt/q" and Avi_Dir to "/opt/q/".
QString textDefault(const TextSetting& setting, const QString& startDir) {
    if (const char* const* fixed = std::get_if<const char*>(&setting.fallback)) return QString::fromLatin1(*fixed);
    if (std::get<FolderDefault>(setting.fallback) == FolderDefault::StartDir) return startDir;
    return startDir + QLatin1Char('/');
}

}  // namespace

void readSettings(const IniFile& file, const SettingsTargets& targets) {
    // SettingsTargets holds references, so writing through member() changes the structs even
    // though targets is const.
    for (const Setting& entry : settingsTable()) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (const auto* text = std::get_if<TextSetting>(&entry.value)) {
            // StartDir is only read here, so its value before the call decides every folder
            // default.
            text->member(targets) = file.readString(section, key, textDefault(*text, targets.window.StartDir));
        } else if (const auto* name = std::get_if<OutputNameSetting>(&entry.value)) {
            targets.exports.OutputNames[name->kind] =
                file.readString(section, key, QString::fromLatin1(name->fallback));
        } else if (const auto* integer = std::get_if<IntegerSetting>(&entry.value)) {
            integer->member(targets) = file.readInteger(section, key, integer->fallback);
        } else {
            const auto& flag = std::get<FlagSetting>(entry.value);
            // A stored 5 reads as 1, a stored 0 as 0, and a missing Time_Stamp key gives the
            // fallback 1.
            flag.member(targets) = file.readInteger(section, key, flag.fallback) != 0 ? 1 : 0;
        }
    }
}

// The two Application_Path keys are written here but never read back by readSettings; the table
// rows follow in the order the read uses.
void writeSettings(const SettingsTargets& targets, const QString& programPath, IniFile& file) {
    const QString applicationPath = QStringLiteral("Application_Path");
    file.writeString(applicationPath, QStringLiteral("Quillon"), programPath);
    file.writeString(applicationPath, QStringLiteral("Viewer_Path"), targets.window.StartDir);
    for (const Setting& entry : settingsTable()) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (const auto* text = std::get_if<TextSetting>(&entry.value)) {
            file.writeString(section, key, text->member(targets));
        } else if (const auto* name = std::get_if<OutputNameSetting>(&entry.value)) {
            file.writeString(section, key, targets.exports.OutputNames[name->kind]);
        } else if (const auto* integer = std::get_if<IntegerSetting>(&entry.value)) {
            file.writeInteger(section, key, integer->member(targets));
        } else {
            const auto& flag = std::get<FlagSetting>(entry.value);
            // Any non-zero flag is written as 1, the same rule the read applies.
            file.writeInteger(section, key, flag.member(targets) != 0 ? 1 : 0);
        }
    }
}

}  // namespace shell
