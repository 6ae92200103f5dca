// The row selections of the recording lists: the chosen row becomes the
// current recording. Playback stops at normal speed; the entry's bounds,
// duration and position range are set and its first picture read; with a
// sender the view is set up for the recording, its video standard taken and
// the position moved so that the picture is drawn.
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>
#include <climits>

#include "shell/TMarlet.h"
#include "shell/common/ClassLibraryError.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/playback/Transport.h"
#include "shell/source/EntryDurations.h"
#include "shell/source/EntryRowFields.h"
#include "shell/source/ListRows.h"
#include "shell/source/SelectionRules.h"
#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"

using shell::ChannelGroup;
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

QDateTime momentOf(const TRecTime2000& time) {
    const TRecTime full{uint16_t(2000 + time.Year), time.Day, time.Month, time.Minute, time.Hour, 0, time.Second};
    return momentOf(full);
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

void TMarlet::NVRlstvwRecClick(QObject* Sender) {
    if (Audio.WaveOut != 0) ResetAudioDevice();
    transport().rowSelected(true);
    for (QWidget* label : {static_cast<QWidget*>(speed), static_cast<QWidget*>(Latitude),
                           static_cast<QWidget*>(Longitude), static_cast<QWidget*>(iconStop),
                           static_cast<QWidget*>(iconLeft), static_cast<QWidget*>(iconRight)}) {
        label->hide();
    }
    Telemetry.forgetFix();
    if (Source.CurDisk < 0 || Source.CurDisk > TNoxTool::kMaxDrive) return;
    if (NoxTool.isWideDisk(Source.CurDisk)) {
        selectWideEntry(Sender);
    } else if (currentDiskIs5802()) {
        select5802Entry(Sender);
    } else {
        selectDefaultEntry(Sender);
    }
}

void TMarlet::takeVideoStandard(std::optional<int> standard, Refill refill, const std::optional<QDateTime>& start) {
    if (!standard) return;
    if (Position.VideoStandard != *standard) {
        Position.VideoStandard = *standard;
        // The refill runs this selection once more for the same row, which finds the standard set.
        if (refill == Refill::DiskList) FillDiskList(-1);
        if (refill == Refill::FileList) FillFileList(-1);
    }
    const bool ntsc = *standard == shell::kNtsc;
    ntsc_or_pal->setText(ntsc ? QStringLiteral("NTSC") : QStringLiteral("PAL"));
    ChangeWindowSize();
    if (Source.InTimeSearch != 0) return;
    dtpDate->setDisplayFormat(ntsc ? QStringLiteral(" MM / dd / yyyy") : QStringLiteral(" dd / MM / yyyy"));
    if (!start) return;
    dtpDate->setDate(start->date());
    dtpTime->setTime(start->time());
}

void TMarlet::stepMultiplexedPositions(int first) {
    if (tbPicSel->maximum() <= kMultiplexStepsFrom || View.MuxType == 0) return;
    for (int position = first; position <= kLastMultiplexStep; ++position) tbPicSel->setValue(position);
    tbPicSel->setValue(0);
}

uint32_t TMarlet::restoreEntryStart(std::span<uint8_t> row) {
    if (row.size() >= shell::kFirstSectorField + 4) {
        records::putLe32(row.data() + shell::kFirstSectorField, Position.EntryStart);
    }
    return Position.EntryStart;
}

// --- Wide disks -----------------------------------------------------------------------------

void TMarlet::selectWideEntry(QObject* Sender) {
    Muxtiplexer->menuAction()->setVisible(false);
    BitBtn0Click(nullptr);
    chooseRow(Source, DisklstvwRec);
    Position.LastScrollPos = -1;
    lblStatus->setText(QStringLiteral("STOP"));
    ShowStoppedState();

    const std::span<uint8_t> row = Source.diskRow(Source.EntryTableWide, sizeof(TEntryRowWide));
    const std::optional<shell::EntryFields> entry = shell::entryFields(row);
    if (!entry) return;
    tbPicSel->setMaximum(shell::widePositionMaximum(entry->firstSector, entry->lastSector));
    Position.EntryStart = entry->firstSector;
    Position.EntryEnd = entry->lastSector;
    Position.EntryDuration = shell::wideEntryDuration(entry->start, entry->end);
    // The first picture is the first of block 0 that is no audio record.
    Fetch.readWideHeader(Source.CurDisk, Position.EntryStart);
    Fetch.takeWidePicture(Position.EntryStart);
    MemoryStream picture;
    Position.PictureSizeCode = NoxTool.ReadPicture(Source.CurDisk, Fetch.readState().CurPicAddr, picture);

    if (Sender) {
        HideChannelButtons();
        ShowChannelButtons(8, 0);
        Mux_Up_Dn->setEnabled(false);
        Mux_Up_Dn->hide();
        offerExport(false);
        BitBtn0->loadFace(shell::SkinFace::Grid9Selected);
        takeVideoStandard(shell::standardForSizeCode(StandardCase::Wide, Position.PictureSizeCode), Refill::DiskList,
                          momentOf(entry->start));
        if (tbPicSel->value() == 0) tbPicSel->setValue(1);
        tbPicSel->setValue(0);
    }
    blankMissingChannels(shell::wideChannelMask(row).value_or(0));
    updateExportHint();
}

// --- 5802 disks -----------------------------------------------------------------------------

void TMarlet::select5802Entry(QObject* Sender) {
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
    Muxtiplexer->menuAction()->setVisible(false);
    BitBtn0Click(nullptr);

    std::optional<shell::StreamEntryFields> entry;
    if (alarms) {
        chooseRow(Source, list);
        lblStatus->setText(QStringLiteral("STOP"));
        ShowStoppedState();
        Position.LastScrollPos = -1;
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
        tbPicSel->setMaximum(int(std::min<uint32_t>(entry->positions != 0 ? entry->positions : kPositionsOfEmptyAlarm,
                                                   INT_MAX)));
        tbPicSel->setMinimum(1);
        // An alarm plays its own stretch of the stream, one millisecond long.
        Position.EntryStart = entry->firstSector;
        Position.EntryEnd = entry->lastSector;
        Position.EntryDuration = 1;
    } else {
        if (selected < 0 || Source.ContinuousPlay == 1) {
            shell::selectRow(list, Source.CurEntry);
            Source.ContinuousPlay = 0;
        }
        lblStatus->setText(QStringLiteral("STOP"));
        ShowStoppedState();
        Source.CurEntry = std::max(shell::selectedRow(list), 0);
        Position.LastScrollPos = -1;
        const std::span<uint8_t> row = Source.diskRow(Source.EntryTable5802, sizeof(TEntryRow5802));
        entry = shell::entry5802Fields(row);
        if (!entry) return;
        if (entry->positions == 0) {
            entry->positions = kPositionsOfEmpty5802Entry;
            records::putLe32(row.data() + k5802PositionsField, entry->positions);
        }
        tbPicSel->setMaximum(int(std::min<uint32_t>(entry->positions, INT_MAX)));
        tbPicSel->setMinimum(1);
        Position.EntryStart = entry->firstSector;
        Position.EntryEnd = entry->lastSector;
        Position.EntryDuration = entry->durationMs;
    }
    const uint32_t firstPicture = Fetch.readStreamHeader(Source.CurDisk, entry->firstSector);
    MemoryStream picture;
    const int sizeCode = NoxTool.ReadPicture(Source.CurDisk, firstPicture, picture);

    if (Sender) {
        blank5802Compositions();
        showAllChannels();
        showChannelGroup(ChannelGroup::Sixteen);
        offerExport(false);
        takeVideoStandard(shell::standardForSizeCode(StandardCase::Disk5802, sizeCode), Refill::None,
                          momentOf(entry->start));
        if (tbPicSel->value() == 0) tbPicSel->setValue(1);
        tbPicSel->setValue(0);
    }
    updateExportHint();
}

// --- Default-format disks -------------------------------------------------------------------

void TMarlet::selectDefaultEntry(QObject* Sender) {
    BitBtn0Click(nullptr);
    tbPicSel->setValue(1);
    Position.LastScrollPos = -1;
    chooseRow(Source, DisklstvwRec);
    const std::span<uint8_t> row = Source.diskRow(Source.EntryTable, sizeof(TEntryRow));
    const std::optional<shell::EntryFields> entry = shell::entryFields(row);
    if (!entry) return;
    lblStatus->setText(QStringLiteral("STOP"));
    ShowStoppedState();

    const bool mpeg4Before = NoxTool.RecordFormat == records::kMpeg4RecordFormat;
    tbPicSel->setMaximum(shell::defaultPositionMaximum(entry->firstSector, entry->lastSector, mpeg4Before));
    Position.EntryStart = entry->firstSector;
    Position.EntryEnd = entry->lastSector;
    const shell::TimedDuration timed = shell::defaultEntryDuration(entry->start, entry->end);
    Position.EntryDuration = timed.ms;
    // A first block that cannot be read gives way to the next one, once: only
    // when that block lies in the entry and its header is valid, so selecting
    // the row again finds it as it was left.
    if (!Fetch.readDiskHeader(Source.CurDisk, Position.EntryStart)) {
        const uint64_t next = uint64_t(Position.EntryStart) + records::kBlockSectors;
        if (next < Position.EntryEnd && Fetch.readDiskHeader(Source.CurDisk, uint32_t(next))) {
            Position.EntryStart = uint32_t(next);
            restoreEntryStart(row);
        } else {
            Fetch.readDiskHeader(Source.CurDisk, Position.EntryStart);
        }
    }
    Fetch.takeFirstPicture(Position.EntryStart);
    const uint32_t address = Fetch.readState().CurPicAddr;
    if (NoxTool.RecordFormat == records::kMpeg4RecordFormat) {
        Position.PictureSizeCode = DecodeDiskMpeg4(Source.CurDisk, address, 0);
    } else {
        MemoryStream picture;
        Position.PictureSizeCode = NoxTool.ReadPicture(Source.CurDisk, address, picture);
        if (Position.PictureSizeCode != -1) {
            const uint32_t items = shell::itemCountOf(shell::kDefaultBlocks, Fetch.readState().BlockHeader);
            Position.EntryDuration = shell::checkedDuration(
                timed, shell::estimatedDuration(Position.EntryStart, Position.EntryEnd, items, Position.VideoStandard,
                                                NoxTool.PictureRateIndex));
        }
    }

    if (Sender) {
        blankSplitView(false);
        const int format = NoxTool.RecordFormat;
        const uint32_t layout = Fetch.blockChannelLayout();
        StandardCase standardCase = StandardCase::FieldPictures;
        if (NoxTool.PictureModeFlag == 1 && format == kLayoutFormat) {
            Muxtiplexer->menuAction()->setVisible(false);
            HideChannelButtons();
            ShowChannelButtons(6, layout);
            offerExport(true);
            SetAllChannelsGlyph(layout);
            standardCase = StandardCase::LayoutBlocks;
        } else if (NoxTool.PictureModeFlag == 1 || format == 1 || format == 3 ||
                   format == records::kMpeg4RecordFormat) {
            Muxtiplexer->menuAction()->setVisible(false);
            HideChannelButtons();
            if (NoxTool.WideMode != records::kWideBlockFormat) {
                ShowChannelButtons(4, 0);
                BitBtn0->loadFace(shell::SkinFace::Grid4Selected);
            }
            offerExport(true);
            standardCase = StandardCase::FramePictures;
        } else {
            Muxtiplexer->menuAction()->setVisible(true);
            if (View.MuxType != 0) {
                blankSplitView(true);
                showChannelGroup(shell::channelGroupOf(View.MuxType));
                offerExport(false);
            } else {
                HideChannelButtons();
                offerExport(true);
            }
        }
        takeVideoStandard(shell::standardForSizeCode(standardCase, Position.PictureSizeCode), Refill::DiskList,
                          momentOf(entry->start));
        if (tbPicSel->value() == 0) tbPicSel->setValue(1);
        stepMultiplexedPositions(2);
    }
    updateExportHint();
}

// --- File Mode ------------------------------------------------------------------------------

void TMarlet::lstvwRecFileClick(QObject* Sender) {
    transport().rowSelected(false);
    for (QWidget* label : {static_cast<QWidget*>(speed), static_cast<QWidget*>(Latitude),
                           static_cast<QWidget*>(Longitude), static_cast<QWidget*>(iconStop),
                           static_cast<QWidget*>(iconLeft), static_cast<QWidget*>(iconRight)}) {
        label->hide();
    }
    Telemetry.forgetFix();
    if (Sender) tbPicSel->setValue(0);
    if (shell::selectedRow(lstvwRec) < 0) shell::selectRow(lstvwRec, Source.CurEntry);
    if (shell::rowCountOf(lstvwRec) == 0) {
        updateExportHint();
        return;
    }
    Source.CurEntry = std::max(shell::selectedRow(lstvwRec), 0);
    Position.LastScrollPos = -1;
    lblStatus->setText(QStringLiteral("STOP"));
    ShowStoppedState();
    const TVodFileRow* file = Source.selectedFile();
    if (!file) return;

    const std::optional<int32_t> maximum = shell::filePositionMaximum(file->FileSize);
    if (!maximum) throw shell::ClassLibraryError("Scrollbar property out of range");
    tbPicSel->setMaximum(*maximum);
    Position.EntryDuration = shell::wideEntryDuration(file->StartTime, file->EndTime);
    Fetch.readFileHeader(file->FilePath);
    Fetch.takeFirstPicture(0);
    // An NVR file's blocks are wide blocks: its first picture is their first picture item.
    const bool nvr = file->NvrFlag == 1;
    if (nvr) Fetch.takeNvrFilePicture(file->FilePath);
    const uint32_t address = Fetch.readState().CurPicAddr;
    if (NoxTool.RecordFormat == records::kMpeg4RecordFormat) {
        MemoryStream group;
        NoxTool.ReadFileRecord(group, file->FilePath, uint64_t(address) * 512);
        Mpeg4.setMpeg4WantedFrame(0);
        Position.PictureSizeCode = DecodeFileMpeg4(Source.CurEntry, address, 0);
    } else {
        MemoryStream picture;
        Position.PictureSizeCode = NoxTool.ReadFilePicture(picture, file->FilePath, uint64_t(address) * 512);
    }
    if (Position.PictureSizeCode == -1) Shape1->show();
    if (!Sender) {
        updateExportHint();
        return;
    }

    Shape1->hide();
    const int format = NoxTool.RecordFormat;
    const uint32_t layout = Fetch.blockChannelLayout();
    std::optional<StandardCase> standardCase = StandardCase::LayoutBlocks;
    if (format == 0 || format == 2) {
        Muxtiplexer->menuAction()->setVisible(true);
        if (View.MuxType == 0) {
            HideChannelButtons();
            offerExport(true);
            standardCase = StandardCase::FieldPictures;
        } else {
            blankSplitView(true);
            showChannelGroup(shell::channelGroupOf(View.MuxType));
            standardCase.reset();
        }
    } else {
        Muxtiplexer->menuAction()->setVisible(false);
        HideChannelButtons();
        if (format == kLayoutFormat) {
            ShowChannelButtons(6, layout);
        } else {
            ShowChannelButtons(4, 0);
        }
        offerExport(true);
        if (View.SelChannel == 0) {
            if (format == kLayoutFormat) {
                SetAllChannelsGlyph(layout);
            } else {
                BitBtn0->loadFace(shell::SkinFace::Grid4Selected);
            }
        }
    }
    if (standardCase && nvr) standardCase = StandardCase::Wide;
    if (standardCase) {
        const TRecTime& start = file->StartTime;
        const bool datable = start.Year > kEarliestPickerYear && start.Year < kLatestPickerYear;
        takeVideoStandard(shell::standardForSizeCode(*standardCase, Position.PictureSizeCode), Refill::FileList,
                          datable ? std::optional<QDateTime>(momentOf(start)) : std::nullopt);
    }
    tbPicSel->setValue(1);
    tbPicSel->setValue(0);
    stepMultiplexedPositions(1);
    updateExportHint();
}
