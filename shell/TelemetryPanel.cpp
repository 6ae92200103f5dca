// The telemetry of the pictures read, decoded on any thread and shown on the
// GUI thread: labels, icons, the vehicle status window and the NMEA port.
#include "shell/TelemetryPanel.h"

#include <QLabel>
#include <QThread>

#include <utility>

#include "platform/Trace.h"
#include "shell/common/SkinImage.h"
#include "storage/TimeTexts.h"
#include "telemetry/GpsTexts.h"
#include "telemetry/TTVehicleStatusForm.h"

namespace shell {
namespace {

// Indexes into telemetry_.iconPictures; attach and overlayState must use the same slot for each
// icon, or the overlay draws one icon's picture for another.
enum IconPicture { kStopPicture, kLeftPicture, kRightPicture };

// Runs `work` at once on the context's thread, or queues it there from another.
template <class Work>
void onGuiThread(QObject& context, Work work) {
    // On the context's own thread the work runs before onGuiThread returns; from any other thread
    // it is queued and runs later, so whatever the lambda captures must still be valid then.
    if (QThread::currentThread() == context.thread())
        work();
    else
        QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
}

// An absent text leaves the label as it was, text and visibility alike; only a present text is
// set, and it also shows the label.
void setShownText(QLabel* label, const std::optional<std::string>& text) {
    if (!text) return;
    label->setText(QString::fromStdString(*text));
    label->show();
}

}  // namespace

void TelemetryPanel::attach(const Controls& controls) {
    controls_ = controls;
    // The icons' pictures are converted to images once, here, so overlayState reads them from the
    // shared telemetry and never touches the widgets.
    telemetry_.iconPictures[kStopPicture] = controls.iconStop->picture().toImage();
    telemetry_.iconPictures[kLeftPicture] = controls.iconLeft->picture().toImage();
    telemetry_.iconPictures[kRightPicture] = controls.iconRight->picture().toImage();
}

bool TelemetryPanel::readPictureGps(std::span<const uint8_t> record, bool updateIcons) {
    // Decoding works on a local copy of the state, and publish writes the whole copy back before
    // handOn acts on the outcome.
    telemetry::GpsDecodeState state = telemetry_.decodeState();
    const telemetry::PictureGpsOutcome outcome = telemetry::readPictureGps(record, state);
    telemetry_.publish(state);
    handOn(outcome, updateIcons);
    return outcome.found;
}

void TelemetryPanel::handOn(const telemetry::PictureGpsOutcome& outcome, bool updateIcons) {
    if (updateIcons && outcome.signalsChanged) showSignalIcons(outcome.signalByte);
    // A built sentence is sent whenever present, but a recorded sentence only while the GPS port
    // is not Closed; each sent sentence is also traced.
    if (outcome.builtSentence) {
        telemetry_.Output.send(*outcome.builtSentence);
        platform::trace("%s", outcome.builtSentence->c_str());
    }
    if (outcome.recordedSentence && telemetry_.GpsPort() != telemetry::GpsPortState::Closed) {
        telemetry_.Output.send(*outcome.recordedSentence);
        platform::trace("%s", outcome.recordedSentence->c_str());
    }
    if (outcome.vehicleRecord) {
        // Copied so the picture's time can be set without changing the const outcome; with no
        // picture time the record keeps the date and time it was decoded with.
        CVehicleRecordDataObj record = *outcome.vehicleRecord;
        if (outcome.pictureTime) {
            const auto [date, time] = *outcome.pictureTime;
            // videoStandard_ is a reference, so the standard in force at this call formats the
            // time, not the one at construction.
            record.SetDateTime(FormatPictureTime(videoStandard_, date, time));
        }
        sendVehicleStatus(std::move(record));
    }
}

void TelemetryPanel::showGpsInfo() {
    onGuiThread(context_, [this] {
        // Returning here hides nothing, so while the OSD is off or GpsState is 0 the labels keep
        // their earlier text and visibility.
        if (view_.OsdOn == 0 || telemetry_.GpsState == 0) return;
        // The state is read when the lambda runs, so a queued call shows the fix current at that
        // moment rather than at the call.
        const telemetry::GpsDecodeState state = telemetry_.decodeState();
        const telemetry::GpsInfoTexts texts =
            telemetry::gpsInfoTexts(state.GpsRecord, state.GpsSpeedUnit, telemetry_.SpeedInMph != 0);
        setShownText(controls_.speed, texts.speed);
        setShownText(controls_.latitude, texts.latitude);
        setShownText(controls_.longitude, texts.longitude);
    });
}

void TelemetryPanel::showSignalIcons(uint8_t signalByte) {
    // signalByte is captured by value, so each queued call shows the icons for its own byte even
    // when later bytes follow.
    onGuiThread(context_, [this, signalByte] {
        const telemetry::SignalIcons icons = telemetry::signalIconsFor(signalByte);
        controls_.iconStop->setVisible(icons.stop);
        controls_.iconLeft->setVisible(icons.left);
        controls_.iconRight->setVisible(icons.right);
    });
}

// The record carries the time of its own picture: the time label may still
// show the picture before it, as the fetch decodes the GPS segment before
// it draws.
void TelemetryPanel::sendVehicleStatus(CVehicleRecordDataObj record) {
    // The record is moved into the lambda because, from another thread, the lambda runs after this
    // method has returned.
    onGuiThread(context_, [this, record = std::move(record)] {
        // The speed unit is read when the window is filled, not when the record was decoded.
        if (TVehicleStatusForm) TVehicleStatusForm->ShowVehicleRecord(record, telemetry_.SpeedInMph != 0);
    });
}

// The vehicle status window goes with the main window's GPS fields: it
// shows again with the next vehicle record.
void TelemetryPanel::clear() {
    // Each pointer is cast to QWidget* so the braced list has one element type for the loop.
    for (QWidget* control : {static_cast<QWidget*>(controls_.speed), static_cast<QWidget*>(controls_.latitude),
                             static_cast<QWidget*>(controls_.longitude), static_cast<QWidget*>(controls_.iconStop),
                             static_cast<QWidget*>(controls_.iconLeft), static_cast<QWidget*>(controls_.iconRight)}) {
        control->hide();
    }
    telemetry_.forgetFix();
    // The vehicle window may be absent; when present it is reset before it is hidden.
    if (TVehicleStatusForm) {
        TVehicleStatusForm->ResetVehicleForm();
        TVehicleStatusForm->hide();
    }
}

void TelemetryPanel::passMpeg4GpsText(std::span<const uint8_t> gpsPart) {
    // Unlike readPictureGps, nothing here goes through the GUI thread: a changed sentence is sent
    // on the calling thread, and only while GpsState is exactly 1.
    telemetry::GpsDecodeState state = telemetry_.decodeState();
    const std::optional<std::string> changed = telemetry::readMpeg4GpsText(gpsPart, state);
    telemetry_.publish(state);
    if (changed && telemetry_.GpsState == 1) telemetry_.Output.send(*changed);
}

telemetry::SnapshotOverlayState TelemetryPanel::overlayState() const {
    // Every decoded field comes from one copy of the state, so the signals, GPS record and speed
    // unit all belong to the same moment.
    const telemetry::GpsDecodeState state = telemetry_.decodeState();
    return {
        .VehicleSignals = state.VehicleSignals,
        .GpsState = telemetry_.GpsState,
        .speedInMph = telemetry_.SpeedInMph != 0,
        .GpsRecord = state.GpsRecord,
        .GpsSpeedUnit = state.GpsSpeedUnit,
        .iconStop = telemetry_.iconPictures[kStopPicture],
        .iconLeft = telemetry_.iconPictures[kLeftPicture],
        .iconRight = telemetry_.iconPictures[kRightPicture],
    };
}

// hideGpsLabels captures this and hides the labels directly, so it must run on the GUI thread and
// the targets must not outlive the panel.
telemetry::GpsSettingTargets TelemetryPanel::settingTargets() {
    return {
        .GpsState = telemetry_.GpsState,
        .SpeedInMph = telemetry_.SpeedInMph,
        .GpsComPort = telemetry_.GpsComPort,
        .GpsBaudRate = telemetry_.GpsBaudRate,
        .output = telemetry_.Output,
        .hideGpsLabels =
            [this] {
                controls_.speed->hide();
                controls_.latitude->hide();
                controls_.longitude->hide();
            },
    };
}

}  // namespace shell
