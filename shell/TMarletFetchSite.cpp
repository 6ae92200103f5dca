// The form's side of the picture fetch's ports, over the parts of the form
// it is handed.
#include "shell/MarletFetchSite.h"

#include <QRadioButton>

#include "shell/common/SkinImage.h"
#include "shell/playback/Transport.h"
#include "storage/TNoxTool.h"
#include "storage/records/IndexRecords.h"

namespace shell {

// Disk Mode without a disk reads nothing.
const FetchRoad* MarletFetchSite::road() const {
    // With CurDisk −1 and File Mode off, the range check fails and no road is returned. File Mode
    // skips the disk check and takes recordingFamily's road, which follows the selected file.
    const int disk = form_.Source.CurDisk;
    if (!form_.FileMode->isChecked() && (disk < 0 || disk > TNoxTool::kMaxDrive)) return nullptr;
    return form_.fetchRoad();
}

// Unlike road(), this never returns null: the form's fileFetchRoad dereferences the family's road.
const FetchRoad& MarletFetchSite::fileRoad(const TVodFileRow& file) const { return form_.fileFetchRoad(file); }

const MarletSource& MarletFetchSite::source() const { return form_.Source; }
const MarletPosition& MarletFetchSite::positionState() const { return form_.Position; }
const MarletPlayback& MarletFetchSite::playback() const { return form_.Playback; }
// The multiplexer type is the one the view currently shows, not a stored setting.
uint32_t MarletFetchSite::muxType() const { return form_.View.shownMuxType(); }
int32_t MarletFetchSite::chosenChannel() const { return form_.View.SelChannel; }

void MarletFetchSite::applyFrameInterval() { form_.transport().applyFrameInterval(); }
void MarletFetchSite::applyWideInterval() { form_.transport().applyWideInterval(); }

// The icons are updated while the GPS is read from the first sector.
void MarletFetchSite::passPictureTelemetry(std::span<const uint8_t> firstSector) {
    form_.ReadPictureGps(firstSector, true);
    // GpsState is tested after the read, so the info shows only when this sector left it at 1.
    if (form_.Telemetry.GpsState == 1) form_.ShowGpsInfo();
}

void MarletFetchSite::passMpeg4GpsText(std::span<const uint8_t> gpsPart) { form_.passMpeg4GpsText(gpsPart); }
void MarletFetchSite::ShowSignalIcons(uint8_t bits) { form_.ShowSignalIcons(bits); }
std::span<const uint8_t> MarletFetchSite::mpeg4BlockHeader() const { return form_.Mpeg4.Mpeg4BlockHeader(); }

std::span<const uint8_t> MarletFetchSite::heldMpeg4Record(const Mpeg4GroupPlace& place) const {
    return form_.Mpeg4.heldRecord(place);
}

// The span's bytes are copied into a QByteArray, and its length is passed as an int alongside.
void MarletFetchSite::PlayAudioBlock(std::span<const uint8_t> part) {
    form_.PlayAudioBlock(int(part.size()), QByteArray(reinterpret_cast<const char*>(part.data()), qsizetype(part.size())));
}

// The play button switches to its Pause face. The redraw is queued, and requests made before it
// runs collapse into one paint.
void MarletFetchSite::showNextStreamHeader() {
    form_.btnPlay->loadFace(SkinFace::Pause);
    form_.requestRedraw();
}

// The calls below forward to the picture views unchanged; the Show methods pass back the views'
// int results as they are.
void MarletFetchSite::clearPictureArea() { form_.views_.clearPictureArea(); }

void MarletFetchSite::showUnreadable() { form_.views_.showUnreadable(); }

int MarletFetchSite::ShowDiskJpegChannel(const FetchedPicture& picture) {
    return form_.views_.ShowDiskJpegChannel(picture);
}

int MarletFetchSite::ShowFileJpeg(const FetchedPicture& picture) { return form_.views_.ShowFileJpeg(picture); }

int MarletFetchSite::ShowFileEightChannel(const FetchedPicture& picture) {
    return form_.views_.ShowFileEightChannel(picture);
}

int MarletFetchSite::ShowMuxPicture(const FetchedPicture& picture) { return form_.views_.ShowMuxPicture(picture); }

int MarletFetchSite::ShowDiskEightChannel(const FetchedPicture& picture) {
    return form_.views_.ShowDiskEightChannel(picture);
}

void MarletFetchSite::ShowStreamPictures(std::span<const FetchedPicture> pictures) {
    form_.views_.ShowStreamPictures(pictures);
}

void MarletFetchSite::takePictureSizeCode(int sizeCode) { form_.views_.takePictureSizeCode(sizeCode); }

int MarletFetchSite::DecodeMpeg4Group(const FetchedGroup& group) { return form_.views_.DecodeMpeg4Group(group); }

// Both MPEG-4 draws take the bitmap stream held by Mpeg4, so DecodeMpeg4Group must have filled it
// first.
void MarletFetchSite::DrawMpeg4Channel() { form_.views_.DrawMpeg4Channel(form_.Mpeg4.BmpStream()); }

void MarletFetchSite::DrawMpeg4Picture() { form_.views_.DrawMpeg4Picture(form_.Mpeg4.BmpStream()); }

void MarletFetchSite::pictureDrawn() { form_.pictureDrawn(); }

}  // namespace shell
