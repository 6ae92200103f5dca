// The recording lists of the main form: their models, their look and
// columns, and their fill from the entry tables through the per-type index
// lists; the File Mode state with nothing to show; and the wiring of the
// lists, filters, modes and folder controls to their handlers.
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "shell/source/ListRows.h"
#include "shell/source/RecordingListDelegate.h"
#include "shell/source/RecordingListModel.h"
#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"
#include "storage/records/IndexRecords.h"
#include "ui/MessageBoxes.h"

using shell::guarded;
using shell::ListedRecording;
using shell::RecordingListKind;
using shell::RecordingListModel;

namespace {

constexpr int kNumberColumnWidth = 36;
constexpr int kDiskListMargin = 56;      // number column and frame, shared by the two time columns
// The file list's start column takes the list's width less this; a 400-pixel list gives 400 - 159
// = 241 pixels, beside the fixed 95-pixel size column.
constexpr int kFileListStartMargin = 159;
constexpr int kFileSizeColumnWidth = 95;
// Kind 1 titles the last column "Alarm" and makes Fill5802List read alarm records instead of
// entries.
constexpr int kAlarmListKind = 1;
// The 5802 lists take one row more than the library delivers at most.
constexpr int kMax5802Rows = 8001;

// Report style: whole rows, no editing, a selection that stays visible
// without the focus, grid lines, the lists' own light background.
void applyListLook(QTreeView* list, const char* family, const QColor& textColour) {
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(false);
    list->setAllColumnsShowFocus(true);
    list->setRootIsDecorated(false);
    // Columns keep the widths setColumnWidths gives them, because the last one does not stretch
    // and none can be dragged elsewhere.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(11);
    list->setFont(font);
    // One look feeds both the style sheet and the cell delegate, so the painted cells agree with
    // the frame, header and grid.
    const shell::RecordingListLook look{.background = QColor(242, 242, 234),
                                        .text = textColour,
                                        .selectedBackground = QColor(10, 36, 106),
                                        .selectedText = Qt::white,
                                        .grid = QColor(208, 208, 200),
                                        .headerBackground = QColor(228, 228, 220),
                                        .headerBorder = QColor(190, 190, 182)};
    list->setStyleSheet(shell::recordingListStyleSheet(look));
    // Lists are styled again on later setups, so the delegate already installed takes the new look
    // instead of a second delegate being created on each call.
    if (auto* cells = qobject_cast<shell::RecordingListDelegate*>(list->itemDelegate())) {
        cells->setLook(look);
    } else {
        list->setItemDelegate(new shell::RecordingListDelegate(look, list));
    }
}

void setColumnWidths(QTreeView* list, int startWidth, int endWidth) {
    list->setColumnHidden(RecordingListModel::HiddenColumn, true);
    list->setColumnWidth(RecordingListModel::NumberColumn, kNumberColumnWidth);
    // Widths below zero, from a list narrower than its margins, are clamped: a 40-pixel disk list
    // gives (40 - 56) / 2 = -8, set as 0.
    list->setColumnWidth(RecordingListModel::StartColumn, std::max(startWidth, 0));
    list->setColumnWidth(RecordingListModel::EndColumn, std::max(endWidth, 0));
}

// An entry row of the disk's table as listed; nothing for a row the table does not hold.
template <class Row>
std::optional<ListedRecording> listedEntry(const std::vector<uint8_t>& table, int32_t row) {
    // The table holds size / sizeof(Row) whole rows; a negative row or one past them yields
    // nothing, and rowsOfType then leaves it out.
    if (row < 0 || size_t(row) >= table.size() / sizeof(Row)) return std::nullopt;
    const std::optional<Row> entry = Row::read(std::span(table).subspan(size_t(row) * Row::kBytes));
    // A row inside the table that does not read still yields a listed row with default times, so
    // it keeps its place in the list.
    if (!entry) return ListedRecording{};
    return ListedRecording{.start = entry->StartTime, .end = entry->EndTime};
}

// The rows the index list of the chosen recording type names, in list order, as
// `listed` makes them; rows it cannot make (outside its table) are left out.
// Nothing for a type outside the lists.
template <class Listed>
std::optional<std::vector<ListedRecording>> rowsOfType(const TIndexListArrays& lists, const TIndexCounts& counts,
                                                       int recType, Listed listed) {
    // A type outside the record types gives nothing, and refillDiskRows and refillFileRows then
    // return false, leaving their list as it was.
    if (recType < 0 || recType >= kRecTypeCount) return std::nullopt;
    const int32_t* list = lists[size_t(recType)].get();
    // A missing index list counts as empty, and the count is clamped into 0..kIndexListCapacity,
    // so a negative or oversized count never reads outside the list.
    const int32_t count = list ? std::clamp(counts[size_t(recType)], 0, kIndexListCapacity) : 0;
    std::vector<ListedRecording> rows;
    rows.reserve(size_t(count));
    for (int32_t k = 0; k < count; ++k) {
        // Rows the callback rejects are dropped, so fewer rows than the count can be listed.
        if (std::optional<ListedRecording> row = listed(list[k])) rows.push_back(*row);
    }
    return rows;
}

// A header that shares its list's selection repaints whole at every row
// click, though it highlights no section; its own selection leaves it alone.
void keepHeaderOutOfSelection(QTreeView* list) {
    // The header owns its new selection model, which is built on the list's model, so this must
    // run after setModel.
    list->header()->setSelectionModel(new QItemSelectionModel(list->model(), list->header()));
}

}  // namespace

void TMarlet::createRecordingLists() {
    // The four models belong to the form. Each is set on its list before the columns are set up,
    // because SetupDiskListColumns does nothing to a list whose model is not a RecordingListModel.
    diskRows_ = new RecordingListModel(RecordingListKind::DiskEntries, this);
    rows5802All_ = new RecordingListModel(RecordingListKind::Entries5802, this);
    rows5802Alarm_ = new RecordingListModel(RecordingListKind::Alarms5802, this);
    fileRows_ = new RecordingListModel(RecordingListKind::Files, this);
    for (auto [list, model] : {std::pair{DisklstvwRec, diskRows_}, std::pair{listView5802All, rows5802All_},
                               std::pair{listView5802Alarm, rows5802Alarm_}, std::pair{lstvwRec, fileRows_}}) {
        list->setModel(model);
        keepHeaderOutOfSelection(list);
    }
    // Titles and widths are laid once here, and the 5802 lists get them again in choose5802Type
    // when they are first filled.
    SetupDiskListColumns(DisklstvwRec, 0);
    SetupDiskListColumns(listView5802All, 0);
    SetupDiskListColumns(listView5802Alarm, kAlarmListKind);
    SetupFileList();
    bindListHandlers();
}

void TMarlet::bindListHandlers() {
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm}) {
        connect(list, &QTreeView::clicked, this, guarded([this, list] { NVRlstvwRecClick(list); }));
    }
    connect(lstvwRec, &QTreeView::clicked, this, guarded([this] { lstvwRecFileClick(lstvwRec); }));
    connect(rgDiskRecType, &shell::RadioGroup::clicked, this, guarded([this] { rgDiskRecTypeClick(rgDiskRecType); }));
    connect(rgRecType, &shell::RadioGroup::clicked, this, guarded([this] { rgRecTypeClick(rgRecType); }));
    // activated fires only on the operator's choice, so ScanDisks setting the first line by code
    // does not run cboDriveChange.
    connect(cboDrive, &QComboBox::activated, this, guarded([this] { cboDriveChange(cboDrive); }));
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int item) {
        shell::guardHandler([&] {
            // A volume that cannot be opened is reported by openFolder, and the box and folder
            // list are then rebuilt for the folder still shown.
            if (!openFolder(DriveComboBox1->itemData(item).toString())) fillFolderList();
        });
    });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        shell::guardHandler([&] { openFolder(item->data(Qt::UserRole).toString()); });
    });
    // A radio button's click runs when it becomes checked, by the operator or by code.
    connect(DiskMode, &QRadioButton::toggled, this, [this](bool checked) {
        // toggled also fires for the button losing its check, so only the newly checked mode runs
        // its handler.
        if (checked) shell::guardHandler([&] { DiskModeClick(DiskMode); });
    });
    connect(FileMode, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) shell::guardHandler([&] { FileModeClick(FileMode); });
    });
    connect(FileModePath, &shell::SkinImage::clicked, this, guarded([this] { FileModePathClick(FileModePath); }));
}

// The disk family picks the list: DisklstvwRec for plain and wide disks, and one of the two 5802
// lists for a 5802 disk.
QTreeView* TMarlet::ActiveDiskList() const { return (this->*diskFamily().disk->list)(); }

QTreeView* TMarlet::filteredDiskList() const { return DisklstvwRec; }

QTreeView* TMarlet::diskList5802() const {
    // A 5802 filter has two items, so any item other than 0 means the alarm list.
    return rgDiskRecType->itemIndex() == 0 ? listView5802All : listView5802Alarm;
}

void TMarlet::CopyListGeometry(QWidget* source, QWidget* target) {
    if (!source || !target) return;
    target->setGeometry(source->geometry());
}

void TMarlet::SetupDiskListColumns(QTreeView* list, int kind) {
    auto* model = qobject_cast<RecordingListModel*>(list->model());
    if (!model) return;
    const bool diskList = list == DisklstvwRec;
    // DisklstvwRec is drawn in dark blue Arial, and the 5802 lists in black MS Sans Serif.
    applyListLook(list, diskList ? "Arial" : "MS Sans Serif", diskList ? QColor(Qt::darkBlue) : QColor(Qt::black));
    model->setTitles({QString(), QStringLiteral(" "), QStringLiteral("Start Time"),
                      kind == kAlarmListKind ? QStringLiteral("Alarm") : QStringLiteral("End Time")});
    // The two time columns share what the margin leaves: a 400-pixel list gives (400 - 56) / 2 =
    // 172 pixels each.
    const int timeWidth = (list->width() - kDiskListMargin) / 2;
    setColumnWidths(list, timeWidth, timeWidth);
}

void TMarlet::SetupDiskList() { SetupDiskListColumns(DisklstvwRec, 0); }

void TMarlet::SetupFileList() {
    fileRows_->clear();
    applyListLook(lstvwRec, "Arial", Qt::black);
    fileRows_->setTitles({QString(), QStringLiteral("  "), QStringLiteral("Start Time"), QStringLiteral("Size-MB")});
    setColumnWidths(lstvwRec, lstvwRec->width() - kFileListStartMargin, kFileSizeColumnWidth);
}

void TMarlet::FillDiskList(int entry) {
    // Nothing is selected or drawn when the rows could not be listed again, and entry -1 keeps
    // CurEntry as it is.
    if (!refillDiskRows()) return;
    if (entry != -1) Source.CurEntry = entry;
    selectDiskRow(shell::Draw::Yes);
}

bool TMarlet::refillDiskRows() {
    // File Mode, a disk number outside 0..kMaxDrive (-1 after ClearRTEntries), a family without
    // listedEntry such as the 5802 one, or a type outside the lists all leave diskRows_ unchanged.
    if (FileMode->isChecked() || Source.CurDisk < 0 || Source.CurDisk > TNoxTool::kMaxDrive) return false;
    const auto listed = diskFamily().disk->listedEntry;
    if (!listed) return false;
    std::optional<std::vector<ListedRecording>> rows = rowsOfType(
        Source.DiskIndexLists, Source.DiskIndexCounts, Source.CurRecType, [&](int32_t row) { return listed(Source, row); });
    if (!rows) return false;
    diskRows_->setRows(std::move(*rows), Position.VideoStandard);
    return true;
}

std::optional<ListedRecording> TMarlet::listedDefaultEntry(const MarletSource& source, int32_t row) {
    return listedEntry<TEntryRow>(source.EntryTable, row);
}

std::optional<ListedRecording> TMarlet::listedWideEntry(const MarletSource& source, int32_t row) {
    return listedEntry<TEntryRowWide>(source.EntryTableWide, row);
}

void TMarlet::fillFilteredDiskList() {
    // Columns are laid out again before listing, so the time columns follow the list's current
    // width.
    SetupDiskList();
    FillDiskList(0);
}

void TMarlet::Fill5802List(QTreeView* list, int kind) {
    auto* model = qobject_cast<RecordingListModel*>(list->model());
    if (!model) return;
    const bool alarms = kind == kAlarmListKind;
    // The "All" list shows every entry of the table, whatever filter was chosen before.
    int count = alarms ? NoxTool.Alarm5802Count : Source.DiskIndexCounts[0];
    // With nothing to list the model is left as it was, and the message shows only when
    // ReportEmpty5802 is 1.
    if (count <= 0) {
        if (Source.ReportEmpty5802 == 1) {
            ui::showQuillonBox(shell::messageText(shell::MessageText::NoSuchType), ui::MessageIcon::Information);
        }
        return;
    }
    // Rows are capped at kMax5802Rows, then at the records or entries the table actually holds.
    count = std::min(count, kMax5802Rows);
    std::vector<ListedRecording> rows;
    if (alarms) {
        const std::vector<uint8_t>& records = NoxTool.Alarm5802Records;
        count = std::min<int>(count, int(records.size() / sizeof(TAlarmRecord5802)));
        // The library leaves a first record without a sector when it found no alarm.
        const std::optional<TAlarmRecord5802> first = TAlarmRecord5802::read(records);
        // Only a first record with a sector lists the alarms; otherwise the alarm list stays
        // empty, though CurEntry is still reset below.
        if (count > 0 && first && first->FirstSector != 0) {
            for (int i = 0; i < count; ++i) {
                const auto alarm =
                    TAlarmRecord5802::read(std::span(records).subspan(size_t(i) * TAlarmRecord5802::kBytes));
                // Reading stops at the first record that does not read, so nothing after it is
                // listed.
                if (!alarm) break;
                rows.push_back(
                    {.start2000 = alarm->AlarmTime, .alarmChannel = alarm->Channel, .alarmEvent = alarm->Event});
            }
        }
    } else {
        count = std::min<int>(count, int(Source.EntryTable5802.size() / sizeof(TEntryRow5802)));
        for (int i = 0; i < count; ++i) {
            const std::optional<TEntryRow5802> entry =
                TEntryRow5802::read(std::span(Source.EntryTable5802).subspan(size_t(i) * TEntryRow5802::kBytes));
            if (!entry) break;
            rows.push_back({.start2000 = entry->StartTime, .end2000 = entry->EndTime});
        }
    }
    // Rows are appended to those the model already has, which is why choose5802Type fills only
    // while the All list is empty. The entry then starts over at the first row.
    model->appendRows(rows, Position.VideoStandard);
    Source.CurEntry = 0;
}

void TMarlet::FillFileList(int entry) {
    if (!refillFileRows()) return;
    ProgressBar1->hide();
    if (entry != -1) Source.CurEntry = entry;
    selectFileRow(shell::Draw::Yes);
}

bool TMarlet::refillFileRows() {
    // Rows are listed only in File Mode with files in the file list; otherwise the list keeps its
    // rows.
    if (!FileMode->isChecked()) return false;
    if (FileListBox1->count() == 0) return false;
    std::optional<std::vector<ListedRecording>> rows = rowsOfType(
        Source.FileIndexLists, Source.FileIndexCounts, Source.CurRecType, [&](int32_t row) {
            if (row < 0 || size_t(row) >= Source.FileEntryTable.size()) return std::optional<ListedRecording>();
            const TVodFileRow& file = Source.FileEntryTable[size_t(row)];
            return std::optional(ListedRecording{.start = file.StartTime, .fileBytes = file.FileSize});
        });
    if (!rows) return false;
    fileRows_->setRows(std::move(*rows), Position.VideoStandard);
    return true;
}

QString TMarlet::EventLabel(const TAlarmRecord5802& record) const {
    return shell::eventLabelText(record.Channel, record.Event);
}

void TMarlet::lstvwNoFile(int reset) {
    // A nonzero reset puts the picture selector back to 0.
    if (reset != 0) tbPicSel->setValue(0);
    // With no disk row selected, the file list's selection moves to CurEntry before the no-record
    // state shows.
    if (shell::selectedRow(DisklstvwRec) < 0) shell::selectRow(lstvwRec, Source.CurEntry);
    ShowNoRecordState();
    lblPicTime->hide();
    BitBtn0->hide();
    Mux_Up_Dn->hide();
    BtnListVisible(false);
}
