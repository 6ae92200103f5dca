// The frame every exporter runs in: the output name and the overwrite
// question, the progress controls, the walk over the 2 MB units of the
// range with the cancel request polled before each unit and each picture,
// the units of the range whose pictures could not be had, the guard that
// turns what stops an exporter into its result, and the per-picture services
// the exporters share (GPS decoding, the channel-code reader, the time stamp
// and overlay).
#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "export/ExportJob.h"
#include "export/ExportMuxReader.h"
#include "export/ExportServices.h"
#include "export/ExportWorker.h"
#include "export/reading/ExportReader.h"
#include "export/reading/RecordingExtent.h"
#include "export/stages/PicturePlaces.h"
#include "telemetry/PictureGps.h"

namespace exporting {

class ExportReporter;
struct BlockKind;

// One picture item of a unit whose sector lies inside the range.
struct WalkItem {
    int64_t unit;   // sectors from the entry's first sector (File Mode: from the file's start)
    uint32_t item;  // index into the unit's item table
    uint32_t sector;
};

// The item table a walk goes by: that of the unit's header read last.
class UnitItems {
public:
    virtual ~UnitItems() = default;
    virtual uint32_t itemCount() const = 0;
    virtual uint32_t sectorOf(int64_t unit, uint32_t item) const = 0;
};

// What an exporter does inside the walk.
class UnitVisitor {
public:
    virtual ~UnitVisitor() = default;
    virtual void picture(const WalkItem& item) = 0;
    // A unit of the range whose header could not be had: none of its
    // pictures is walked. An exporter that places its pictures by their
    // count hears of it before the next picture.
    virtual void unitLost(int64_t /*unit*/) {}
    // An item of the unit that points outside it, into its header or past
    // its end: no picture can be read there. When the export takes such an
    // item (a picture of its camera in its range) the picture is lost, and
    // the exporter hears of it as of any lost picture.
    virtual bool takesItem(const WalkItem& /*item*/) const { return true; }
    virtual void pictureLost(const WalkItem& /*item*/) {}
    // After the unit's pictures: reads the next unit's header and returns
    // the first item to walk there.
    virtual uint32_t unitDone(int64_t unit, uint32_t firstItem) = 0;
};

class ExporterFrame {
public:
    // blocks: the kind of block the job's recording is made of.
    ExporterFrame(const ExportJob& job, ExportHost& host, ExportReporter& reporter, const std::atomic<bool>& terminated,
                  const ExportServices& services, const BlockKind& blocks);

    const ExportJob& job() const { return job_; }
    const ExportRange& range() const { return job_.range; }
    ExportReporter& report() { return reporter_; }
    ExportHost& host() { return host_; }
    ExportReader& reader() { return reader_; }
    const BlockKind& blocks() const { return blocks_; }
    const ExportServices& services() const { return services_; }

    int32_t result() const { return result_; }
    void setResult(int32_t result) { result_ = result; }

    // The folder, a "/" unless it ends with one, and the prefix.
    static std::string outputBase(const std::string& folder, const std::string& prefix);

    // Asks the message text (3 for a file, 15 for a folder); with
    // disableSave, btnSave is disabled while the question is open. True for Yes.
    bool askOverwrite(int messageText, bool disableSave);
    // The operator kept the output: the progress controls go and the result is -1.
    void decline();

    bool terminated() const { return terminated_.load(std::memory_order_relaxed); }
    // The walk's cancel test: hides the progress controls and sets 13.
    bool stopWhenTerminated();

    // pbSave for a picture at the sector: its share of the range from
    // StartAddress to EndAddress.
    void showProgressAt(uint32_t sector);
    void setProgress(int percent);

    // Runs the exporter's work: a raised code becomes the result as it is,
    // any other exception gives 12.
    void guarded(const std::function<void()>& work);
    // The run of one export, the same for every output: the output claimed
    // (false: the operator keeps what is there, and the export is declined),
    // the progress shown, the work guarded, then `settle` with the result
    // known, and the progress and processing given back to the dialog.
    void run(const std::function<bool()>& claimOutput, const std::function<void()>& work,
             const std::function<void()>& settle);

    // The last unit an export walks: the range's end block, or the last
    // unit of the recording's own blocks when they end before it (its index
    // claims more than it wrote). Every walk over the range's units ends here.
    int64_t lastUnit();
    // The recording's own blocks end before the range's end block.
    bool endsBeforeRange();

    // Walks the units from firstUnit while lastUnit() is not below
    // them, the first unit from firstItem, each item up to walkEnd; a unit
    // whose table lists no items is a lost unit. False when it stopped at a
    // cancel request, true when it passed the end of the range.
    bool walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor);
    // The same walk by another item table than the default-format header's.
    bool walk(int64_t firstUnit, uint32_t firstItem, UnitVisitor& visitor, const UnitItems& items);
    // The frame's own end of a unit: the next unit's header, whose audio
    // part (when it has one) is item 0.
    uint32_t readNextUnitHeader(int64_t unit);
    // The item after the last one of the unit that lies in the range: the
    // unit's count, and in the range's last block the item after EndPicture.
    // The range ends by its block and picture number rather than by
    // EndAddress, which one damaged item offset of the end picture can put
    // before every picture of the range.
    uint32_t walkEnd(int64_t unit, uint32_t itemCount) const;

    // The picture just read at the sector gives no picture: it is left out
    // of the export and the export goes on; the trace names each one. One
    // the reader could not read whole, or whose sectors hold no record of
    // it, is lost (noteLostPicture).
    void skipUnreadable(uint32_t sector);
    // A picture, or a group, of the range that could not be read whole (its
    // sectors refused or past the end, its record's length impossible, its
    // item pointing outside its block, its sectors holding no record of
    // it): traced, and the export ends with text 5 however
    // much else it wrote, as for a lost unit.
    void noteLostPicture(uint32_t sector, PictureLoss cause = PictureLoss::Refused);
    // Frames `first` to `first` + `count` - 1 of the MPEG-4 group at the
    // sector, which its decoder could not make from the group's own data:
    // traced, and the export ends with text 5 as for a lost picture.
    void noteLostFrames(uint32_t sector, int first, int count);
    // The sound of the range at the sector could not be read (its item
    // points outside its block, its sectors are refused or past the end):
    // traced, and the export ends with text 5 as for a lost picture.
    void noteLostSound(uint32_t sector);
    // A unit of the range whose header cannot be read or lists no items:
    // its pictures are lost, the export goes on with the next unit and ends
    // with text 5 however much else it wrote. Traced once a unit, however
    // often a walk passes it; a unit outside the range is no loss.
    void noteLostUnit(int64_t unit);
    // Before the first picture is placed: where the range begins, by the
    // time its first block began (its header's, which still reads where it
    // lists no pictures; for a disk recording's first block, its entry
    // row's; for a later block whose header is gone, the block before it,
    // whose pictures then lie before the range's) and the range's pictures
    // before its start item (item 0 is none where the block just read
    // begins with its audio part).
    // `picturesAnItem`: the pictures, or frames, each item holds.
    void placeRangeStart(PicturePlaces& places, int64_t picturesAnItem = 1);
    // A unit of the range lost with its header, for an export whose
    // pictures each take a slot: the picture records still found behind the
    // header tell how many of the range's pictures it held, and they keep
    // their slots; where none is found, at most a block's worth were lost,
    // and the next picture goes where its time puts it.
    void placeLostUnit(PicturePlaces& places, int64_t unit);
    // The time value a wide camera's frames count from, given that of its
    // first picture lost (if one was) and that of its first picture read,
    // just read: the first of them, or where a block of the range was lost
    // before any picture, the value the camera's first picture of the range
    // had by the time the range began (timeAtRangeStart).
    int32_t wideFirstTime(std::optional<int32_t> firstLostMs, int32_t timeMs);
    // Runs the work over the record just read; when a picture of the record
    // does not decode, the work stops there, the record is left out and the
    // result is false.
    bool decodes(uint32_t sector, const std::function<void()>& work);

    // Each picture the export wrote (a frame or a file) is counted here.
    void notePictureWritten() { ++picturesWritten_; }
    // The walk passed the end of its range: complete when it wrote a
    // picture and lost no unit or picture, and the recording's blocks
    // reached the range's end. An export that wrote none is no
    // success, and ends with text 5 as no picture of its range could be
    // read and written; so does one that lost units or pictures, keeping
    // what it wrote.
    void finishRange();
    // No picture of the range can be read, before the export makes
    // anything: it ends with text 5.
    [[noreturn]] void stopWithoutPicture() const;
    // A unit, picture or sound of the range was lost.
    bool lostAny() const { return !lostUnits_.empty() || lostPictures_ > 0; }
    // The export ended with text 5 without a picture: what it made is no
    // output, and goes.
    bool endedWithoutPicture() const { return result_ == kNoPictureExported && picturesWritten_ == 0; }

    // Clears the fix and the signals at the start of an export that draws the overlay.
    void clearTelemetry();
    // Decodes the GPS segment of the record just read and passes it on.
    void readPictureGps();
    // Runs the channel-code reader over the decoded picture and gives the
    // camera (from 0) it names; none without a multiplexer, where every
    // picture is the chosen camera's.
    std::optional<int> muxCamera(const QImage& decoded);
    // The time text in the order (1 month first) and the overlay of the
    // record just read.
    void drawOverlay(QImage& picture, int timeOrder);

private:
    // The time a unit began, as its header gives it, and the pictures it
    // lists (none where its count of items is not valid).
    struct UnitStart {
        MomentSeconds moment;
        std::optional<int64_t> pictures;
    };
    std::optional<UnitStart> unitStart(int64_t unit);
    // The time the range began: its first block's header's, or for a disk
    // recording's first block, its entry row's (a recording file's request
    // carries no entry row).
    std::optional<MomentSeconds> rangeStartTime();

    const ExportJob& job_;
    const BlockKind& blocks_;
    ExportHost& host_;
    ExportReporter& reporter_;
    const std::atomic<bool>& terminated_;
    ExportServices services_;
    ExportReader reader_;
    telemetry::GpsDecodeState gps_;
    ExportMuxReader muxReader_;
    int32_t result_ = kExportFailed;
    int shownPercent_ = -1;
    uint64_t picturesWritten_ = 0;
    std::optional<RecordingExtent> extent_;
    std::set<int64_t> lostUnits_;
    bool unitLostFirst_ = false;  // a unit was lost before any picture was lost or written
    uint64_t lostPictures_ = 0;
};

}  // namespace exporting
