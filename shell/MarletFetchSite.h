// The main form as the picture fetch sees it: its picture views, and the
// recording on show with the operations of the concerns that own it (the
// row's first sector, the play timer's interval, the telemetry, the sound,
// the Play button's face). The position bar is MarletPositionBar.
#pragma once

#include <QByteArray>

#include <functional>

#include "shell/PictureFetchPorts.h"
#include "shell/state/MarletMpeg4.h"
#include "shell/state/MarletTelemetry.h"
#include "shell/state/MarletView.h"
#include "shell/view/PictureViews.h"

class QRadioButton;

namespace shell {

class SkinImage;
class Transport;

class MarletFetchSite : public FetchSite, public FetchViews {
public:
    // What the fetch reaches of the form, under the form's names: its state,
    // the controls it reads and moves (bound to the form's own members, which
    // are filled when the controls are made), its views, and the operations
    // of the concerns that own the recording on show.
    struct Form {
        const MarletSource& Source;
        const MarletPosition& Position;
        const MarletPlayback& Playback;
        const MarletView& View;
        const MarletTelemetry& Telemetry;
        MarletMpeg4& Mpeg4;
        PictureViews& views_;
        QRadioButton* const& FileMode;
        SkinImage* const& btnPlay;
        std::function<const FetchRoad*()> fetchRoad;  // the live view's road for the recording's family
        std::function<const FetchRoad&(const TVodFileRow& file)> fileFetchRoad;  // a recording file's, by its kind
        std::function<Transport&()> transport;
        std::function<bool(std::span<const uint8_t> record, bool UpdateIcons)> ReadPictureGps;
        std::function<void()> ShowGpsInfo;
        std::function<void(std::span<const uint8_t> gpsPart)> passMpeg4GpsText;
        std::function<void(uint8_t signalByte)> ShowSignalIcons;
        std::function<int(int length, const QByteArray& stream)> PlayAudioBlock;
        std::function<void()> requestRedraw;
        std::function<void()> pictureDrawn;
    };
    explicit MarletFetchSite(Form form) : form_(std::move(form)) {}

    const FetchRoad* road() const override;
    const FetchRoad& fileRoad(const TVodFileRow& file) const override;
    const MarletSource& source() const override;
    const MarletPosition& positionState() const override;
    const MarletPlayback& playback() const override;
    uint32_t muxType() const override;
    int32_t chosenChannel() const override;
    void applyFrameInterval() override;
    void applyWideInterval() override;
    void passPictureTelemetry(std::span<const uint8_t> firstSector) override;
    void passMpeg4GpsText(std::span<const uint8_t> gpsPart) override;
    void ShowSignalIcons(uint8_t bits) override;
    std::span<const uint8_t> mpeg4BlockHeader() const override;
    std::span<const uint8_t> heldMpeg4Record(const Mpeg4GroupPlace& place) const override;
    void PlayAudioBlock(std::span<const uint8_t> part) override;
    void showNextStreamHeader() override;

    void clearPictureArea() override;
    int ShowDiskJpegChannel(const FetchedPicture& picture) override;
    int ShowFileJpeg(const FetchedPicture& picture) override;
    int ShowFileEightChannel(const FetchedPicture& picture) override;
    int ShowMuxPicture(const FetchedPicture& picture) override;
    int ShowDiskEightChannel(const FetchedPicture& picture) override;
    void ShowStreamPictures(std::span<const FetchedPicture> pictures) override;
    void takePictureSizeCode(int sizeCode) override;
    void showUnreadable() override;
    int DecodeMpeg4Group(const FetchedGroup& group) override;
    void DrawMpeg4Channel() override;
    void DrawMpeg4Picture() override;
    void pictureDrawn() override;

private:
    Form form_;
};

}  // namespace shell
