// The main form's telemetry handlers: the settings button, and the form's
// telemetry calls handed to the telemetry panel (shell::TelemetryPanel),
// which shows the GPS fix and vehicle signals of the pictures read.
#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"

// Each of the GPS settings button's click, press and release signals goes through shell::guarded
// to the matching handler. The panel is then given the form's speed, latitude and longitude
// controls and its three signal icons, so its later calls draw into those controls.
void TMarlet::bindTelemetryHandlers() {
    using shell::SkinImage;
    connect(btnGPS, &SkinImage::clicked, this, shell::guarded([this] { btnGPSClick(btnGPS); }));
    connect(btnGPS, &SkinImage::mouseDown, this, shell::guarded([this] { btnGPSMouseDown(btnGPS); }));
    connect(btnGPS, &SkinImage::mouseUp, this, shell::guarded([this] { btnGPSMouseUp(btnGPS); }));
    telemetryPanel_.attach({.speed = speed,
                            .latitude = Latitude,
                            .longitude = Longitude,
                            .iconStop = iconStop,
                            .iconLeft = iconLeft,
                            .iconRight = iconRight});
}

// The form keeps no telemetry state of its own. This call and the ones below pass their arguments
// straight to telemetryPanel_, so whatever they return or show comes from the panel.
bool TMarlet::ReadPictureGps(std::span<const uint8_t> record, bool UpdateIcons) {
    return telemetryPanel_.readPictureGps(record, UpdateIcons);
}

void TMarlet::handOnPictureTelemetry(const telemetry::PictureGpsOutcome& outcome, bool UpdateIcons) {
    telemetryPanel_.handOn(outcome, UpdateIcons);
}

void TMarlet::ShowGpsInfo() { telemetryPanel_.showGpsInfo(); }

void TMarlet::ShowSignalIcons(uint8_t signalByte) { telemetryPanel_.showSignalIcons(signalByte); }


void TMarlet::clearPictureTelemetry() { telemetryPanel_.clear(); }

void TMarlet::passMpeg4GpsText(std::span<const uint8_t> gpsPart) { telemetryPanel_.passMpeg4GpsText(gpsPart); }

telemetry::SnapshotOverlayState TMarlet::snapshotOverlayState() const { return telemetryPanel_.overlayState(); }

telemetry::GpsSettingTargets TMarlet::gpsSettingTargets() { return telemetryPanel_.settingTargets(); }

// Playback is paused before the modal settings dialog opens. exec() blocks until the dialog
// closes, and the dialog works on the targets the panel supplies.
void TMarlet::btnGPSClick(QObject*) {
    PlayToPause();
    TGPS_setting settings(this, gpsSettingTargets());
    settings.exec();
}

// The pressed face shows while the button is held down; the release handler below brings back the
// plain face.
void TMarlet::btnGPSMouseDown(QObject*) { btnGPS->loadFace(shell::SkinFace::GpsSettingsPressed); }

void TMarlet::btnGPSMouseUp(QObject*) { btnGPS->loadFace(shell::SkinFace::GpsSettings); }
