// The main form as playback sees it: its play controls and timer under the
// transport's names, and the recording on show with the operations of the
// concerns that own it (row clicks, the sound, the picture, the telemetry
// overlay, the window). It is the form's own side of the transport's ports,
// over the parts of the form it is handed.
#pragma once

#include <QByteArray>

#include <functional>

#include "shell/PictureFetch.h"
#include "shell/playback/TransportPorts.h"
#include "shell/source/Draw.h"
#include "shell/state/MarletAudio.h"
#include "shell/state/MarletMpeg4.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletView.h"

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QTimer;
class QTreeView;
class QWidget;

namespace shell {

class RadioGroup;
class SkinImage;
class SkinLabel;

struct BlockSoundSource;

class MarletPlaySite : public TransportView, public TransportSite {
public:
    // Where the sound of the block on show is read, as a recorder family
    // keeps it (shell/families/): the place filled in, or false when there
    // is none to read. A family whose blocks carry no sound names no place.
    using SoundPlace = bool (*)(const MarletSource& source, BlockSoundSource& sound);

    // What playback reaches of the form, under the form's names: its state,
    // its controls (bound to the form's own members), the live picture fetch,
    // and the operations of the concerns that own the recording on show.
    struct Form {
        MarletSource& Source;
        const MarletPosition& Position;
        const MarletView& View;
        const MarletAudio& Audio;
        const MarletMpeg4& Mpeg4;
        PictureFetch& Fetch;
        SkinImage* const& btnPlay;
        SkinImage* const& btnPause;
        SkinImage* const& btnStop;
        SkinImage* const& btnSlow;
        SkinImage* const& btnFast;
        SkinImage* const& left_pic;
        SkinImage* const& right_pic;
        SkinImage* const& btnprev;
        SkinImage* const& btnnext;
        SkinImage* const& btnShot;
        SkinImage* const& btnExport;
        SkinImage* const& go_pic;
        SkinImage* const& Maximize;
        QRadioButton* const& FileMode;
        QTreeView* const& lstvwRec;
        QTreeView* const& DisklstvwRec;
        QTreeView* const& listView5802Alarm;
        RadioGroup* const& rgRecType;
        QComboBox* const& cboDrive;
        QListWidget* const& DirectoryListBox1;
        QComboBox* const& DriveComboBox1;
        QListWidget* const& FileListBox1;
        QLabel* const& lblStatus;
        QTimer* const& tmrPlay;
        std::function<const PlayedFamily*()> playedFamily;  // how playback moves through the recording's family
        std::function<SoundPlace()> blockSound;  // of the recording's family
        std::function<QTreeView*()> ActiveDiskList;
        std::function<void(Draw draw)> selectDiskRow;
        std::function<void(Draw draw)> selectFileRow;
        std::function<void()> ResetAudioDevice;
        std::function<int(int length, const QByteArray& stream)> PlayAudioBlock;
        std::function<void()> requestRedraw;
        std::function<void()> clearPictureTelemetry;
        std::function<void(QObject* Sender)> MaximizeClick;
        std::function<bool()> windowIsNormal;
    };
    explicit MarletPlaySite(Form form) : form_(std::move(form)) {}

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
    RecordedPictures recordedPictures() override;
    void showNeighbourStreamHeader(bool forward) override;
    void clearTelemetry() override;
    void toggleWindowState() override;

private:
    QWidget* widgetOf(PlayControl control) const;
    SkinImage* imageOf(PlayControl control) const;

    Form form_;
};

// The 32-bit millisecond clock of the system; it wraps after 49.7 days.
uint32_t systemMilliseconds();

}  // namespace shell
