// The telemetry of the pictures read as the main window shows it: the GPS
// fix and vehicle signals decoded from each picture, the speed and position
// labels, the signal icons, the vehicle status window and the NMEA output.
// Pictures are decoded on whichever thread reads them; every label, icon,
// window and the port is reached on the GUI thread of the context given.
#pragma once

#include <cstdint>
#include <span>

#include "shell/state/MarletTelemetry.h"
#include "shell/state/MarletView.h"
#include "telemetry/PictureGps.h"
#include "telemetry/SnapshotOverlay.h"
#include "telemetry/TGPS_setting.h"
#include "telemetry/VehicleRecord.h"

class QLabel;
class QObject;

namespace shell {

class SkinImage;

class TelemetryPanel {
public:
    // The main window's controls the panel shows the telemetry in.
    struct Controls {
        QLabel* speed = nullptr;
        QLabel* latitude = nullptr;
        QLabel* longitude = nullptr;
        SkinImage* iconStop = nullptr;
        SkinImage* iconLeft = nullptr;
        SkinImage* iconRight = nullptr;
    };

    // context: the object whose thread shows what other threads decode.
    // videoStandard: the standard the vehicle window's picture times are written in.
    TelemetryPanel(QObject& context, MarletTelemetry& telemetry, const MarletView& view, const int32_t& videoStandard)
        : context_(context), telemetry_(telemetry), view_(view), videoStandard_(videoStandard) {}

    // The controls once they are built; the icons' pictures become those the overlay draws.
    void attach(const Controls& controls);

    // Decodes the GPS segment of a whole picture record; true when the
    // picture carries one. updateIcons: the picture is the one shown.
    bool readPictureGps(std::span<const uint8_t> record, bool updateIcons);
    // What a decoded picture hands on: the icons, the port and the vehicle
    // window (the export worker's pictures too).
    void handOn(const telemetry::PictureGpsOutcome& outcome, bool updateIcons);
    void showGpsInfo();
    void showSignalIcons(uint8_t signalByte);
    // Shows a vehicle record, with the time of its picture, in the vehicle status window.
    void sendVehicleStatus(CVehicleRecordDataObj record);
    // No GPS position, speed or signals, and no vehicle status window.
    void clear();
    // The text GPS part of an MPEG-4 block, from its first byte as read.
    void passMpeg4GpsText(std::span<const uint8_t> gpsPart);
    // What the overlay of a saved picture draws, taken whole; any thread.
    telemetry::SnapshotOverlayState overlayState() const;
    // The members the GPS settings form reads and writes.
    telemetry::GpsSettingTargets settingTargets();

private:
    QObject& context_;
    MarletTelemetry& telemetry_;
    const MarletView& view_;
    const int32_t& videoStandard_;
    Controls controls_;
};

}  // namespace shell
