// The row selections of the recording lists: the chosen row becomes the
// current recording. Playback stops at normal speed; the entry's bounds,
// duration and position range are set and its first header and picture read
// once, through the picture fetch; a selection that draws sets the view up for
// the recording, takes its video standard from that picture (the list
// refilled in the new order, the row kept selected) and draws the picture at
// the entry's first position without reading it again. One that does not
// draw leaves the picture to the next fetch, which is the entry's first. The
// list handlers select with drawing when they have a sender.
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/Trace.h"
#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/playback/Transport.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/EntryRowFields.h"
#include "shell/source/ListRows.h"
#include "shell/source/SelectionRules.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"

using shell::ChannelGroup;
using shell::Draw;
using shell::StandardCase;

namespace {

constexpr int kLayoutFormat = 4;
constexpr int kMultiplexStepsFrom = 22;  // positions a recording needs for the multiplexer's steps
constexpr int kLastMultiplexStep = 20;
constexpr int kAlarmItem = 1;
constexpr int kEarliestPickerYear = 1900;
constexpr int kLatestPickerYear = 2500;
constexpr uint32_t kPositionsOfEmpty5802Entry = 1;
constexpr uint32_t kPositionsOfEmptyAlarm = 2;
constexpr size_t k5802PositionsField = 16;

QDateTime momentOf(const TRecTime& time) {
    shell::momentMs(time);  // raises the conversion error for a time that forms none
    return QDateTime(QDate(time.Year, time.Month, time.Day), QTime(time.Hour, time.Minute, time.Second));
}

TRecTime fullTime(const TRecTime2000& time) {
    return {uint16_t(2000 + time.Year), time.Day, time.Month, time.Minute, time.Hour, 0, time.Second};
}

// The list's selected row becomes CurEntry; when none is, or the play timer
// moved on by itself, row CurEntry is selected instead.
void chooseRow(MarletSource& source, QTreeView* list) {
    const int selected = shell::selectedRow(list);
    if (selected >= 0 && source.ContinuousPlay != 1) {
        source.CurEntry = selected;
    } else {
        shell::selectRow(list, source.CurEntry);
        source.ContinuousPlay = 0;
    }
}

}  // namespace

// --- What every selection does first -------------------------------------------------------

void TMarlet::NVRlstvwRecClick(QObject* Sender) { selectDiskRow(Sender ? Draw::Yes : Draw::No); }

void TMarlet::selectDiskRow(Draw draw) {
    if (Audio.WaveOut != 0) ResetAudioDevice();
    transport().rowSelected(true);
    clearPictureTelemetry();
    if (Source.CurDisk < 0 || Source.CurDisk > TNoxTool::kMaxDrive) return;
    (this->*diskFamily().disk->selectEntry)(draw);
}

// A new standard reorders the list's dates; the row stays selected, and the
// selection is not run again. The pickers take the entry's own start
// whatever its picture says, so that they never keep another recording's:
// with a standard its start must be a date (the conversion error says when
// it is none); without one, a start that is no date leaves them alone.
void TMarlet::takeVideoStandard(std::optional<int> standard, Refill refill, const std::optional<TRecTime>& start) {
    if (standard) {
        if (Position.VideoStandard != *standard) {
            Position.VideoStandard = *standard;
            if (refill == Refill::DiskList && refillDiskRows()) shell::selectRow(DisklstvwRec, Source.CurEntry);
            if (refill == Refill::FileList && refillFileRows()) shell::selectRow(lstvwRec, Source.CurEntry);
        }
        const bool ntsc = *standard == shell::kNtsc;
        ntsc_or_pal->setText(ntsc ? QStringLiteral("NTSC") : QStringLiteral("PAL"));
        ChangeWindowSize();
        if (Source.InTimeSearch != 0) return;
        // The pickers repaint whenever they are set, even to what they show.
        const QString dateFormat = ntsc ? QStringLiteral(" MM / dd / yyyy") : QStringLiteral(" dd / MM / yyyy");
        if (dtpDate->displayFormat() != dateFormat) dtpDate->setDisplayFormat(dateFormat);
    }
    if (Source.InTimeSearch != 0 || !start || (!standard && !shell::formsMoment(*start))) return;
    const QDateTime moment = momentOf(*start);
    if (dtpDate->date() != moment.date()) dtpDate->setDate(moment.date());
    if (dtpTime->time() != moment.time()) dtpTime->setTime(moment.time());
}

// The new entry's range; the position goes to its first one (when the
// selection draws) or keeps its place inside the range, without a fetch: the entry's first
// picture is drawn by showEntry, or by the next fetch.
void TMarlet::setEntryRange(int minimum, int maximum, Draw draw) {
    const QSignalBlocker quiet(tbPicSel);
    tbPicSel->setRange(minimum, maximum);
    if (draw == Draw::Yes) tbPicSel->setValue(minimum);
}

// The one road that shows an entry: the picture its selection read, drawn
// at the first position; a recording taken apart by a multiplexer then
// steps through its first pictures, one camera each, so that every cell
// is filled.
void TMarlet::showEntry(Draw draw, const shell::EntryStart& first) {
    if (draw == Draw::No) {
        Fetch.startEntry();
        return;
    }
    // A picture drawn after all (the block's next one) puts its own time back.
    if (first.sizeCode == -1) {
        lblPicTime->setText(shell::messageText(shell::MessageText::DataReadError));
        ntsc_or_pal->setText(QString());
    }
    Fetch.showEntryStart();
    if (tbPicSel->maximum() <= kMultiplexStepsFrom || View.shownMuxType() == 0) return;
    for (int position = 1; position <= kLastMultiplexStep; ++position) tbPicSel->setValue(position);
    tbPicSel->setValue(0);
}

uint32_t TMarlet::restoreEntryStart(std::span<uint8_t> row) {
    if (row.size() >= shell::kFirstSectorField + 4) {
        records::putLe32(row.data() + shell::kFirstSectorField, Position.EntryStart);
    }
    return Position.EntryStart;
}

// --- Wide disks -----------------------------------------------------------------------------

void TMarlet::selectWideEntry(Draw draw) {
    offerMultiplexer(false, true);
    BitBtn0Click(nullptr);
    chooseRow(Source, DisklstvwRec);
    Fetch.startEntry();
    lblStatus->setText(QStringLiteral("STOP"));
    ShowStoppedState();

    const std::span<uint8_t> row = Source.diskRow(Source.EntryTableWide, sizeof(TEntryRowWide));
    const std::optional<shell::EntryFields> entry = shell::entryFields(row);
    if (!entry) return;
    setEntryRange(0, shell::widePositionMaximum(entry->firstSector, entry->lastSector), draw);
    Position.EntryStart = entry->firstSector;
    Position.EntryEnd = entry->lastSector;
    Position.EntryDuration = shell::wideEntryDuration(entry->start, entry->end);
    // The first picture is the first of block 0 that is no audio record.
    const shell::EntryStart first = Fetch.readWideEntry(Source.CurDisk, Position.EntryStart);

    if (draw == Draw::Yes) {
        offerOnlyChannelButtons(8, 0);
        Mux_Up_Dn->setEnabled(false);
        Mux_Up_Dn->hide();
        offerExport(false);
        BitBtn0->loadFace(shell::SkinFace::Grid9Selected);
        takeVideoStandard(shell::standardForSizeCode(StandardCase::Wide, first.sizeCode), Refill::DiskList,
                          entry->start);
    }
    showEntry(draw, first);
    blankMissingChannels(shell::wideChannelMask(row).value_or(0));
    updateExportHint();
}

// --- 5802 disks -----------------------------------------------------------------------------

void TMarlet::select5802Entry(Draw draw) {
    const bool alarms = rgDiskRecType->itemIndex() == kAlarmItem;
    QTreeView* list = alarms ? listView5802Alarm : listView5802All;
    const int selected = shell::selectedRow(list);
    if (selected >= 0) {
        if (Source.ContinuousPlay == 1) {
            Source.Shown5802Row = selected + 1;
        } else if (selected == Source.Shown5802Row) {
            return;  // the row is shown already
        } else {
            Source.Shown5802Row = selected;
        }
    } else if (Source.Shown5802Row == 0) {
        shell::selectRow(list, 0);
        return;
    }
    offerMultiplexer(false, true);
    BitBtn0Click(nullptr);

    std::optional<shell::StreamEntryFields> entry;
    if (alarms) {
        chooseRow(Source, list);
        lblStatus->setText(QStringLiteral("STOP"));
        ShowStoppedState();
        Fetch.startEntry();
        const size_t at = size_t(std::max(Source.CurEntry, 0)) * sizeof(TAlarmRecord5802);
        if (Source.CurEntry < 0 || Source.CurEntry >= NoxTool.Alarm5802Count ||
            at + sizeof(TAlarmRecord5802) > NoxTool.Alarm5802Records.size()) {
            return;
        }
        const auto record = std::span<const uint8_t>(NoxTool.Alarm5802Records).subspan(at, sizeof(TAlarmRecord5802));
        Source.AlarmEntry5802 = shell::alarmEntryWords(record).value_or(std::array<uint32_t, 5>{});
        Source.AlarmChannels5802 = shell::alarmChannels(record).value_or(0);
        entry = shell::alarm5802Fields(record);
        if (!entry) return;
        setEntryRange(1, int(std::min<uint32_t>(entry->positions != 0 ? entry->positions : kPositionsOfEmptyAlarm,
                                                INT_MAX)),
                      draw);
        // An alarm plays its own stretch of the stream, as long as its headers' times say.
        Position.EntryStart = entry->firstSector;
        Position.EntryEnd = entry->lastSector;
        Position.EntryDuration = entry->durationMs;
    } else {
        if (selected < 0 || Source.ContinuousPlay == 1) {
            shell::selectRow(list, Source.CurEntry);
            Source.ContinuousPlay = 0;
        }
        lblStatus->setText(QStringLiteral("STOP"));
        ShowStoppedState();
        Source.CurEntry = std::max(shell::selectedRow(list), 0);
        Fetch.startEntry();
        const std::span<uint8_t> row = Source.diskRow(Source.EntryTable5802, sizeof(TEntryRow5802));
        entry = shell::entry5802Fields(row);
        if (!entry) return;
        if (entry->positions == 0) {
            entry->positions = kPositionsOfEmpty5802Entry;
            records::putLe32(row.data() + k5802PositionsField, entry->positions);
        }
        setEntryRange(1, int(std::min<uint32_t>(entry->positions, INT_MAX)), draw);
        Position.EntryStart = entry->firstSector;
        Position.EntryEnd = entry->lastSector;
        Position.EntryDuration = entry->durationMs;
    }
    const shell::EntryStart first = Fetch.readStreamEntry(Source.CurDisk, entry->firstSector);

    if (draw == Draw::Yes) {
        blank5802Compositions();
        showAllChannels();
        showChannelGroup(ChannelGroup::Sixteen);
        offerExport(false);
        takeVideoStandard(shell::standardForSizeCode(StandardCase::Disk5802, first.sizeCode), Refill::None,
                          fullTime(entry->start));
    }
    showEntry(draw, first);
    updateExportHint();
}

// --- Default-format disks -------------------------------------------------------------------

void TMarlet::selectDefaultEntry(Draw draw) {
    BitBtn0Click(nullptr);
    chooseRow(Source, DisklstvwRec);
    Fetch.startEntry();
    const std::span<uint8_t> row = Source.diskRow(Source.EntryTable, sizeof(TEntryRow));
    const std::optional<shell::EntryFields> entry = shell::entryFields(row);
    if (!entry) return;
    lblStatus->setText(QStringLiteral("STOP"));
    ShowStoppedState();

    Position.EntryEnd = entry->lastSector;
    const shell::TimedDuration timed = shell::defaultEntryDuration(entry->start, entry->end);
    Position.EntryDuration = timed.ms;
    const shell::EntryStart first = Fetch.readDiskEntry(Source.CurDisk, entry->firstSector, entry->lastSector);
    Position.EntryStart = first.firstSector;
    if (first.firstSector != entry->firstSector) restoreEntryStart(row);
    // The range runs over the blocks from the first that could be read.
    setEntryRange(0, shell::defaultPositionMaximum(Position.EntryStart, Position.EntryEnd), draw);

    // Field pictures alone may come from an outside multiplexer.
    const int format = Position.Recording.RecordFormat;
    const bool mpeg4 = format == records::kMpeg4RecordFormat;
    const bool layoutBlocks = Position.Recording.PictureModeFlag == 1 && format == kLayoutFormat;
    const bool framePictures = Position.Recording.PictureModeFlag == 1 || format == 1 || format == 3 || mpeg4;
    offerMultiplexer(!layoutBlocks && !framePictures, draw == Draw::Yes);
    if (draw == Draw::Yes) {
        blankSplitView(false);
        const uint32_t layout = Fetch.blockChannelLayout();
        StandardCase standardCase = StandardCase::FieldPictures;
        if (layoutBlocks) {
            offerOnlyChannelButtons(6, layout);
            offerExport(true);
            SetAllChannelsGlyph(layout);
            standardCase = StandardCase::LayoutBlocks;
        } else if (framePictures) {
            const bool wideBlocks = Position.Recording.WideMode == records::kWideBlockFormat;
            offerOnlyChannelButtons(wideBlocks ? 0 : 4, 0);
            if (!wideBlocks) BitBtn0->loadFace(shell::SkinFace::Grid4Selected);
            offerExport(true);
            standardCase = StandardCase::FramePictures;
        } else {
            if (View.shownMuxType() != 0) {
                blankSplitView(true);
                showChannelGroup(shell::channelGroupOf(View.shownMuxType()));
                offerExport(false);
            } else {
                HideChannelButtons();
                offerExport(true);
            }
        }
        takeVideoStandard(shell::standardForSizeCode(standardCase, first.sizeCode), Refill::DiskList, entry->start);
    }
    // A JPEG entry's duration is checked against its picture count, at the picture rate of its standard.
    if (!mpeg4 && first.sizeCode != -1) {
        const uint32_t items = shell::itemCountOf(shell::kDefaultBlocks, Fetch.readState().BlockHeader);
        Position.EntryDuration = shell::checkedDuration(
            timed, shell::estimatedDuration(Position.EntryStart, Position.EntryEnd, items, Position.VideoStandard,
                                            Position.Recording.PictureRateIndex));
    }
    showEntry(draw, first);
    updateExportHint();
}

// --- File Mode ------------------------------------------------------------------------------

void TMarlet::lstvwRecFileClick(QObject* Sender) { selectFileRow(Sender ? Draw::Yes : Draw::No); }

void TMarlet::selectFileRow(Draw draw) {
    transport().rowSelected(false);
    clearPictureTelemetry();
    if (shell::rowCountOf(lstvwRec) == 0) {
        updateExportHint();
        return;
    }
    chooseRow(Source, lstvwRec);
    Source.CurEntry = std::max(shell::selectedRow(lstvwRec), 0);
    Fetch.startEntry();
    lblStatus->setText(QStringLiteral("STOP"));
    ShowStoppedState();
    const TVodFileRow* file = Source.selectedFile();
    if (!file) return;

    // A file with no block past its header (empty, or no longer than a
    // header) has no position to show: it is shown as a recording that
    // cannot be read, its range the one position 0.
    const std::optional<int32_t> maximum = shell::filePositionMaximum(file->FileSize);
    if (!maximum) platform::trace("%s holds no block of a recording\n", file->FilePath.c_str());
    setEntryRange(0, maximum.value_or(0), draw);
    Position.EntryDuration = shell::wideEntryDuration(file->StartTime, file->EndTime);
    Mpeg4.setMpeg4WantedFrame(0);
    const shell::EntryStart first = Fetch.readFileEntry(*file, Source.CurEntry);
    if (first.sizeCode == -1) Shape1->show();
    const int format = Position.Recording.RecordFormat;
    offerMultiplexer(format == 0 || format == 2, draw == Draw::Yes);
    if (draw == Draw::No) {
        showEntry(draw, first);
        updateExportHint();
        return;
    }

    Shape1->hide();
    const uint32_t layout = Fetch.blockChannelLayout();
    std::optional<StandardCase> standardCase = StandardCase::LayoutBlocks;
    if (View.MuxOffered) {
        if (View.shownMuxType() == 0) {
            HideChannelButtons();
            offerExport(true);
            standardCase = StandardCase::FieldPictures;
        } else {
            blankSplitView(true);
            showChannelGroup(shell::channelGroupOf(View.shownMuxType()));
            standardCase.reset();
        }
    } else {
        offerOnlyChannelButtons(format == kLayoutFormat ? 6 : 4, format == kLayoutFormat ? layout : 0);
        offerExport(true);
        if (View.SelChannel == 0) {
            if (format == kLayoutFormat) {
                SetAllChannelsGlyph(layout);
            } else {
                BitBtn0->loadFace(shell::SkinFace::Grid4Selected);
            }
        }
    }
    if (standardCase && recordingFamily().wideBlocks) standardCase = StandardCase::Wide;
    const TRecTime& start = file->StartTime;
    const bool datable = start.Year > kEarliestPickerYear && start.Year < kLatestPickerYear;
    takeVideoStandard(standardCase ? shell::standardForSizeCode(*standardCase, first.sizeCode) : std::nullopt,
                      Refill::FileList, datable ? std::optional<TRecTime>(start) : std::nullopt);
    showEntry(draw, first);
    updateExportHint();
}
