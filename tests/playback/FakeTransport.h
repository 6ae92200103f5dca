// The transport's surroundings as plain values: play controls that keep
// their faces, hints and enabled and shown sets, a position bar that clamps
// as a scroll bar does, a clock the test moves, and a viewer whose rows,
// sound and picture calls are counted and whose positions show the pictures
// the test gives them.
#pragma once

#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "shell/playback/Transport.h"

namespace playbacktest {

using shell::PlayControl;
using shell::SkinFace;

class FakeView : public shell::TransportView {
public:
    std::map<PlayControl, SkinFace> faces;
    std::map<PlayControl, QString> hints;
    std::map<PlayControl, bool> enabled;
    std::map<PlayControl, bool> shown;
    QString statusText = QStringLiteral("STOP");
    bool timerOn = false;
    int interval = 10;

    void setFace(PlayControl c, SkinFace f) override { faces[c] = f; }
    void setHint(PlayControl c, const QString& h) override { hints[c] = h; }
    bool isEnabled(PlayControl c) const override {
        const auto it = enabled.find(c);
        return it == enabled.end() || it->second;
    }
    void setEnabled(PlayControl c, bool on) override { enabled[c] = on; }
    void setShown(PlayControl c, bool on) override { shown[c] = on; }
    QString status() const override { return statusText; }
    void setStatus(const QString& s) override { statusText = s; }
    bool timerActive() const override { return timerOn; }
    void setTimerActive(bool on) override { timerOn = on; }
    int timerInterval() const override { return interval; }
    void setTimerInterval(int ms) override { interval = ms; }

    SkinFace face(PlayControl c) const {
        const auto it = faces.find(c);
        return it == faces.end() ? SkinFace::None : it->second;
    }
};

// Every position the bar took in turn, as the fetch would see them.
class FakeBar : public shell::PositionBar {
public:
    int32_t value = 0;
    int32_t low = 0;
    int32_t high = 299;
    std::vector<int32_t> moves;

    int32_t position() const override { return value; }
    int32_t minimum() const override { return low; }
    int32_t maximum() const override { return high; }
    void setPosition(int32_t p) override {
        const int32_t clamped = std::clamp(p, low, high);
        if (clamped == value) return;
        value = clamped;
        moves.push_back(value);
    }
    // Only the fetch places the bar quietly: no move the fetch would see.
    void placeQuietly(int32_t p) override { value = std::clamp(p, low, high); }
};

class FakeSite : public shell::TransportSite {
public:
    shell::RecordingFacts recording;
    FakeBar* bar = nullptr;  // the row click puts the bar at the row's start, as the selection does
    int rowClicks = 0;
    std::vector<int32_t> selectedRows;
    int continueCount = 0;
    int32_t ContinuousPlay = 0;
    int soundStops = 0;
    int soundStarts = 0;
    int redraws = 0;
    int telemetryClears = 0;
    int windowToggles = 0;
    bool raiseOnRowClick = false;  // as the selection of a row that cannot be shown does
    // Which picture each position shows: by default one every ten positions.
    shell::PictureAt pictures = [](int32_t position) {
        return std::optional<shell::ShownPictures>(shell::ShownPictures{uint32_t(position / 10)});
    };
    // When each position's picture was recorded: by default the pictures tell no moment.
    shell::RecordedPictures recorded;
    std::vector<bool> streamSteps;  // the 5802 header steps asked for: true forward

    shell::RecordingFacts facts() const override { return recording; }
    // As the row selections do: the selected row becomes CurEntry, unless
    // playback moved on by itself, when row CurEntry becomes selected.
    void rowClick() override {
        ++rowClicks;
        if (raiseOnRowClick) throw std::runtime_error("Scrollbar property out of range");
        if (ContinuousPlay == 1) selectedRows.push_back(recording.CurEntry);
        if (!selectedRows.empty()) recording.CurEntry = selectedRows.back();
        ContinuousPlay = 0;
        if (bar) bar->setPosition(bar->low);
    }
    void selectRow(int32_t row) override { selectedRows.push_back(row); }
    void continueAt(int32_t row) override {
        ++continueCount;
        recording.CurEntry = row;
        ContinuousPlay = 1;
    }
    void endContinuousPlay() override { ContinuousPlay = 0; }
    void stopSound() override { ++soundStops; }
    void startBlockSound() override { ++soundStarts; }
    void redrawPicture() override { ++redraws; }
    void clearTelemetry() override { ++telemetryClears; }
    void toggleWindowState() override { ++windowToggles; }
    shell::PictureAt pictureMap() override { return pictures; }
    shell::RecordedPictures recordedPictures() override { return recorded; }
    void showNeighbourStreamHeader(bool forward) override { streamSteps.push_back(forward); }
};

// A transport over the fakes, stopped on a recording of three rows.
struct Rig {
    MarletPlayback state;
    FakeView view;
    FakeBar bar;
    FakeSite site;
    uint32_t now = 1000;
    std::unique_ptr<shell::Transport> transport;

    Rig() {
        site.bar = &bar;
        site.recording.rowCount = 3;
        site.recording.EntryDuration = 60000;
        site.recording.folderHoldsFiles = true;
        transport = std::make_unique<shell::Transport>(state, view, bar, site, [this] { return now; });
        QObject::connect(transport.get(), &shell::Transport::mpeg4FrameWanted,
                         [this](int32_t frame) { site.recording.Mpeg4WantedFrame = frame; });
    }
};

}  // namespace playbacktest
