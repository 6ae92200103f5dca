// The telemetry concern of the main form: the GPS fix and vehicle signals of
// the pictures read, their labels and icons, the vehicle status window, the
// NMEA output and the settings button. Decoding runs on whichever thread
// reads the picture; everything a widget or the port shows is carried out
// on the GUI thread.
#include <QLabel>
#include <QThread>

#include "platform/Trace.h"
#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TimeTexts.h"
#include "telemetry/GpsTexts.h"
#include "telemetry/TTVehicleStatusForm.h"

namespace {

enum IconPicture { kStopPicture, kLeftPicture, kRightPicture };

// Runs `work` at once on the GUI thread, or queues it there from another.
template <class Work>
void onGuiThread(QObject* form, Work work) {
    if (QThread::currentThread() == form->thread())
        work();
    else
        QMetaObject::invokeMethod(form, std::move(work), Qt::QueuedConnection);
}

void setShownText(QLabel* label, const std::optional<std::string>& text) {
    if (!text) return;
    label->setText(QString::fromStdString(*text));
    label->show();
}

}  // namespace

void TMarlet::bindTelemetryHandlers() {
    using shell::SkinImage;
    connect(btnGPS, &SkinImage::clicked, this, shell::guarded([this] { btnGPSClick(btnGPS); }));
    connect(btnGPS, &SkinImage::mouseDown, this, shell::guarded([this] { btnGPSMouseDown(btnGPS); }));
    connect(btnGPS, &SkinImage::mouseUp, this, shell::guarded([this] { btnGPSMouseUp(btnGPS); }));
    Telemetry.iconPictures[kStopPicture] = iconStop->picture().toImage();
    Telemetry.iconPictures[kLeftPicture] = iconLeft->picture().toImage();
    Telemetry.iconPictures[kRightPicture] = iconRight->picture().toImage();
}

bool TMarlet::ReadPictureGps(std::span<const uint8_t> record, bool UpdateIcons) {
    telemetry::GpsDecodeState state = Telemetry.decodeState();
    const telemetry::PictureGpsOutcome outcome = telemetry::readPictureGps(record, state);
    Telemetry.publish(state);
    handOnPictureTelemetry(outcome, UpdateIcons);
    return outcome.found;
}

void TMarlet::handOnPictureTelemetry(const telemetry::PictureGpsOutcome& outcome, bool UpdateIcons) {
    if (UpdateIcons && outcome.signalsChanged) ShowSignalIcons(outcome.signalByte);
    if (outcome.builtSentence) {
        Telemetry.Output.send(*outcome.builtSentence);
        platform::trace("%s", outcome.builtSentence->c_str());
    }
    if (outcome.recordedSentence && Telemetry.GpsPort() != telemetry::GpsPortState::Closed) {
        Telemetry.Output.send(*outcome.recordedSentence);
        platform::trace("%s", outcome.recordedSentence->c_str());
    }
    if (outcome.vehicleRecord) {
        CVehicleRecordDataObj record = *outcome.vehicleRecord;
        if (outcome.pictureTime) {
            const auto [date, time] = *outcome.pictureTime;
            record.SetDateTime(FormatPictureTime(Position.VideoStandard, date, time));
        }
        SendVehicleStatus(std::move(record));
    }
}

void TMarlet::ShowGpsInfo() {
    onGuiThread(this, [this] {
        if (View.OsdOn == 0 || Telemetry.GpsState == 0) return;
        const telemetry::GpsDecodeState state = Telemetry.decodeState();
        const telemetry::GpsInfoTexts texts =
            telemetry::gpsInfoTexts(state.GpsRecord, state.GpsSpeedUnit, Telemetry.SpeedInMph != 0);
        setShownText(speed, texts.speed);
        setShownText(Latitude, texts.latitude);
        setShownText(Longitude, texts.longitude);
    });
}

void TMarlet::ShowSignalIcons(uint8_t signalByte) {
    onGuiThread(this, [this, signalByte] {
        const telemetry::SignalIcons icons = telemetry::signalIconsFor(signalByte);
        iconStop->setVisible(icons.stop);
        iconLeft->setVisible(icons.left);
        iconRight->setVisible(icons.right);
    });
}

// The record carries the time of its own picture: the time label may still
// show the picture before it, as the fetch decodes the GPS segment before
// it draws.
void TMarlet::SendVehicleStatus(CVehicleRecordDataObj record) {
    onGuiThread(this, [this, record = std::move(record)] {
        if (TVehicleStatusForm) TVehicleStatusForm->ShowVehicleRecord(record, Telemetry.SpeedInMph != 0);
    });
}

// The vehicle status window goes with the main window's GPS fields: it
// shows again with the next vehicle record.
void TMarlet::clearPictureTelemetry() {
    for (QWidget* control : {static_cast<QWidget*>(speed), static_cast<QWidget*>(Latitude),
                             static_cast<QWidget*>(Longitude), static_cast<QWidget*>(iconStop),
                             static_cast<QWidget*>(iconLeft), static_cast<QWidget*>(iconRight)}) {
        control->hide();
    }
    Telemetry.forgetFix();
    if (TVehicleStatusForm) {
        TVehicleStatusForm->ResetVehicleForm();
        TVehicleStatusForm->hide();
    }
}

void TMarlet::passMpeg4GpsText(std::span<const uint8_t> gpsPart) {
    telemetry::GpsDecodeState state = Telemetry.decodeState();
    const std::optional<std::string> changed = telemetry::readMpeg4GpsText(gpsPart, state);
    Telemetry.publish(state);
    if (changed && Telemetry.GpsState == 1) Telemetry.Output.send(*changed);
}

telemetry::SnapshotOverlayState TMarlet::snapshotOverlayState() const {
    const telemetry::GpsDecodeState state = Telemetry.decodeState();
    return {
        .VehicleSignals = state.VehicleSignals,
        .GpsState = Telemetry.GpsState,
        .speedInMph = Telemetry.SpeedInMph != 0,
        .GpsRecord = state.GpsRecord,
        .GpsSpeedUnit = state.GpsSpeedUnit,
        .iconStop = Telemetry.iconPictures[kStopPicture],
        .iconLeft = Telemetry.iconPictures[kLeftPicture],
        .iconRight = Telemetry.iconPictures[kRightPicture],
    };
}

telemetry::GpsSettingTargets TMarlet::gpsSettingTargets() {
    return {
        .GpsState = Telemetry.GpsState,
        .SpeedInMph = Telemetry.SpeedInMph,
        .GpsComPort = Telemetry.GpsComPort,
        .GpsBaudRate = Telemetry.GpsBaudRate,
        .output = Telemetry.Output,
        .hideGpsLabels =
            [this] {
                speed->hide();
                Latitude->hide();
                Longitude->hide();
            },
    };
}

void TMarlet::btnGPSClick(QObject*) {
    PlayToPause();
    TGPS_setting settings(this, gpsSettingTargets());
    settings.exec();
}

void TMarlet::btnGPSMouseDown(QObject*) { btnGPS->loadFace(shell::SkinFace::GpsSettingsPressed); }

void TMarlet::btnGPSMouseUp(QObject*) { btnGPS->loadFace(shell::SkinFace::GpsSettings); }
