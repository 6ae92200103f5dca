// The main form as the picture fetch sees it: its picture views, and the
// recording on show with the operations of the concerns that own it (the
// row's first sector, the play timer's interval, the telemetry, the sound,
// the Play button's face). The position bar is MarletPositionBar.
#pragma once

#include "shell/PictureFetchPorts.h"

class TMarlet;

namespace shell {

class MarletFetchSite : public FetchSite, public FetchViews {
public:
    explicit MarletFetchSite(TMarlet& form) : form_(form) {}

    FetchPath path() const override;
    const MarletSource& source() const override;
    const MarletPosition& positionState() const override;
    const MarletPlayback& playback() const override;
    uint32_t muxType() const override;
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
    TMarlet& form_;
};

}  // namespace shell
