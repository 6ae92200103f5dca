// The main form as playback sees it: its play controls and timer under the
// transport's names, and the recording on show with the operations of the
// concerns that own it (row clicks, the sound, the picture, the telemetry
// overlay, the window). It is the form's own side of
// the transport's ports, written with the form (TMarletPlaySite.cpp); this
// header names only what the transport is handed.
#pragma once

#include "shell/playback/TransportPorts.h"

class QWidget;
class TMarlet;

namespace shell {

class SkinImage;

class MarletPlaySite : public TransportView, public TransportSite {
public:
    explicit MarletPlaySite(TMarlet& form) : form_(form) {}

    void setFace(PlayControl control, SkinFace face) override;
    void setHint(PlayControl control, const QString& hint) override;
    bool isEnabled(PlayControl control) const override;
    void setEnabled(PlayControl control, bool enabled) override;
    void setShown(PlayControl control, bool shown) override;
    QString status() const override;
    void setStatus(const QString& status) override;
    bool timerActive() const override;
    void setTimerActive(bool active) override;
    int timerInterval() const override;
    void setTimerInterval(int milliseconds) override;

    RecordingFacts facts() const override;
    void rowClick() override;
    void selectRow(int32_t row) override;
    void continueAt(int32_t row) override;
    void endContinuousPlay() override;
    void stopSound() override;
    void startBlockSound() override;
    void redrawPicture() override;
    PictureAt pictureMap() override;
    void showNeighbourStreamHeader(bool forward) override;
    void clearTelemetry() override;
    void toggleWindowState() override;

private:
    QWidget* widgetOf(PlayControl control) const;
    SkinImage* imageOf(PlayControl control) const;

    TMarlet& form_;
};

// The 32-bit millisecond clock of the system; it wraps after 49.7 days.
uint32_t systemMilliseconds();

}  // namespace shell
