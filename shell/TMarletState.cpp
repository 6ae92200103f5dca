// The main form's start-up and release: the settings file read at start-up
// and written back in full at shutdown, the tables that live as long as the
// form, and what the form holds of the devices and decoders. The start values
// of the state are the state structs' own.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "platform/Trace.h"
#include "shell/SettingsFile.h"
#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "storage/TNoxTool.h"

namespace {

shell::SettingsTargets settingsOf(TMarlet& form) {
    return {form.Source, form.View, form.Telemetry, form.Export, form.Window};
}

}  // namespace

void TMarlet::LoadSettings() {
    NoxTool.forgetDiskFamily();
    tmrPlay->stop();
    btn_closeList->show();
    ReScan->setEnabled(true);
    ReScan->loadFace(shell::SkinFace::Rescan);

    Window.StartDir = QDir::currentPath();
    settingsFile_.load(settingsLocation_.readPath);
    shell::readSettings(settingsFile_, settingsOf(*this));
    bindMpeg4Decoding();
}

// The view set-up is the form's creation event: what it lets escape is
// shown as a handler's error is, and the form goes on.
void TMarlet::FormCreate(QObject*) {
    platform::setTraceEnabled(Window.DebugConsole != 0);
    Source.createTables();
    shell::guardHandler([this] { InitView(); });
}

// The settings go back to the file they came from (or to the user's
// configuration folder when the program's folder cannot be written), keeping
// the file's comments and any keys of other versions.
void TMarlet::SaveSettingsAndRelease() {
    Telemetry.Output.close();
    shell::writeSettings(settingsOf(*this), QCoreApplication::applicationFilePath(), settingsFile_);
    const QString& target = settingsLocation_.writePath;
    if (!QDir().mkpath(QFileInfo(target).path()) || !settingsFile_.save(target)) {
        platform::trace("settings could not be written to %s\n", qUtf8Printable(target));
    }
    Mpeg4.releaseDecoder();
    if (Audio.WaveOut != 0) ResetAudioDevice();
    CloseAudioDevice();
    Source.releaseTables();
    NoxTool.Close();
}
