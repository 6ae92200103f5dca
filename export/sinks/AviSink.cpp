/*
 * Writes an export as AVI parts. claimOutput fixes the folder, base name and batch mode. begin
 * opens the writer sized by the first picture. take and the sound calls write at each picture's
 * place. unitDone checks free space between units, and settle closes the run. begin and unitDone
 * rely on the base and batch flag that claimOutput sets, so claimOutput must run first.
 */
#include "export/sinks/AviSink.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "export/ExportReporter.h"
#include "export/avi/FreeSpaceCheck.h"
#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "export/run/OutputClaim.h"

namespace exporting {

// The output's name, and the question before an existing file is replaced;
// false when the operator keeps it.
bool AviSink::claimOutput() {
    const ExportJob& job = run_.job();
    // Batch naming applies only while a batch is actually running.
    batch_ = rules_.batchNaming && job.batch.running;
    folder_ = job.path;
    std::string prefix = job.prefix;
    if (batch_) {
        const size_t slash = job.batch.BatchFolder.rfind('/');
        // A BatchFolder without '/' gives an empty folder and the whole string as prefix. For
        // example, "out/clip" gives folder "out" and prefix "clip", and BatchIndex 0 names the
        // output "clip0001".
        folder_ = slash == std::string::npos ? std::string() : job.batch.BatchFolder.substr(0, slash);
        prefix = job.batch.BatchFolder.substr(slash == std::string::npos ? 0 : slash + 1);
        char number[16];
        std::snprintf(number, sizeof number, "%04d", job.batch.BatchIndex + 1);
        const std::string name = prefix + number;
        run_.report().nameBatchOutput(QString::fromStdString(folder_), QString::fromStdString(prefix),
                                      QString::fromStdString(" ( " + name + kAviExtension + " ) "));
        prefix = name;
    }
    base_ = outputBase(folder_, prefix);
    // A batch replaces its files without asking.
    if (batch_) {
        std::error_code error;
        std::filesystem::remove(base_ + kAviExtension, error);
        return true;
    }
    return claimAviOutput(run_, base_, rules_.saveDisabledWhileAsking);
}

// A first picture of a size no stream has gives no stream to write.
void AviSink::begin(const StreamStart& start) {
    if (!start.video) throw ExportStop{kAviSetupFailed};
    AviExportSettings settings;
    settings.video.width = start.video->width;
    settings.video.height = start.video->height;
    settings.video.rate = start.video->rate;
    // Quality is clamped to 1..10 before mapping, so an out-of-range job value still yields a
    // setting.
    settings.video.quality = aviQualityFromPosition(std::clamp(run_.job().quality, 1, 10));
    settings.video.keyFrameEvery = rules_.keyFrameEvery;
    settings.partCapBytes = run_.services().aviPartCapBytes;
    settings.audio = start.soundFormat;
    sound_ = start.sound;
    frameImage_ = QImage(start.video->width, start.video->height, QImage::Format_RGB32);
    // In a batch, every part file is replaced without asking.
    const OverwriteQuestion replace = [](const std::string&) { return true; };
    writer_.emplace(base_, settings, batch_ ? replace : askBeforeAviPart(run_, rules_.saveDisabledWhileAsking));
    if (!writer_->open()) throw ExportStop{kAviSetupFailed};
}

void AviSink::take(const PlacedPicture& picture) {
    // An unchosen picture writes no frame.
    if (!picture.chosen) return;
    picture.stage.composeFrame(frameImage_);
    writeExportFrame(run_, *writer_, int32_t(picture.place), frameImage_);
}

void AviSink::takeSound(std::span<const uint8_t> sound, std::optional<int32_t> from) {
    if (!sound_) return;
    // With a position, the sound is written from that position; otherwise it is appended.
    soundWritten(from ? writer_->writeAudioFrom(*from, sound) : writer_->writeAudio(sound));
}

void AviSink::takeSilence(int64_t samples) {
    if (sound_) soundWritten(writer_->writeSilence(samples));
}

void AviSink::soundWritten(AviWriteResult written) const {
    // When refused sound does not stop the export, the refused chunk is just dropped; a declined
    // write still stops.
    if (written == AviWriteResult::refused && !rules_.refusedSoundStops) return;
    stopOnAviWrite(written);
}

// The low-space stop, between units.
void AviSink::unitDone() {
    if (!rules_.stopsOnLowSpace || !spaceExhausted(run_.services().freeSpace, folder_)) return;
    run_.host().informFreeSpaceExhausted();
    // A running batch is ended before the export stops.
    if (batch_) run_.report().endBatch();
    throw ExportStop{kFreeSpaceExhausted};
}

void AviSink::rangeDone() { run_.report().showProgressControls(false); }

void AviSink::settle() { settleAviRun(run_, writer_, rules_.unfinished); }

}  // namespace exporting
