// The recording lists: their models, look and columns, and their rows made
// from the entry tables through the per-type index lists.
#include "shell/source/RecordingLists.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <utility>

#include "shell/source/RecordingListDelegate.h"
#include "storage/TypeIndex.h"
#include "storage/records/IndexRecords.h"

namespace shell {

namespace {

constexpr int kNumberColumnWidth = 36;
constexpr int kDiskListMargin = 56;  // number column and frame, shared by the two time columns
constexpr int kFileListStartMargin = 159;
constexpr int kFileSizeColumnWidth = 95;

// The style sheet paints the list's background too, but only a background
// the list fills itself makes the list opaque: then a row click repaints
// its two rows alone, not the frame and the form beneath them as well.
void fillListBackground(QTreeView* list, const QColor& background) {
    QWidget* rows = list->viewport();
    QPalette palette = rows->palette();
    palette.setColor(rows->backgroundRole(), background);
    rows->setPalette(palette);
    rows->setAutoFillBackground(true);
}

// Report style: whole rows, no editing, a selection that stays visible
// without the focus, grid lines, the lists' own light background.
void applyListLook(QTreeView* list, const char* family, const QColor& textColour) {
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(false);
    list->setAllColumnsShowFocus(true);
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(11);
    list->setFont(font);
    const RecordingListLook look{.background = QColor(242, 242, 234),
                                 .text = textColour,
                                 .selectedBackground = QColor(10, 36, 106),
                                 .selectedText = Qt::white,
                                 .grid = QColor(208, 208, 200),
                                 .headerBackground = QColor(228, 228, 220),
                                 .headerBorder = QColor(190, 190, 182)};
    list->setStyleSheet(recordingListStyleSheet(look));
    fillListBackground(list, look.background);
    if (auto* cells = qobject_cast<RecordingListDelegate*>(list->itemDelegate())) {
        cells->setLook(look);
    } else {
        list->setItemDelegate(new RecordingListDelegate(look, list));
    }
}

void setColumnWidths(QTreeView* list, int startWidth, int endWidth) {
    list->setColumnHidden(RecordingListModel::HiddenColumn, true);
    list->setColumnWidth(RecordingListModel::NumberColumn, kNumberColumnWidth);
    list->setColumnWidth(RecordingListModel::StartColumn, std::max(startWidth, 0));
    list->setColumnWidth(RecordingListModel::EndColumn, std::max(endWidth, 0));
}

// A header that shares its list's selection repaints whole at every row
// click, though it highlights no section; its own selection leaves it alone.
void keepHeaderOutOfSelection(QTreeView* list) {
    list->header()->setSelectionModel(new QItemSelectionModel(list->model(), list->header()));
}

// Rows 0 to count - 1 as `listed` makes them, up to the first it cannot make.
template <class Listed>
std::vector<ListedRecording> leadingRows(int32_t count, Listed listed) {
    std::vector<ListedRecording> rows;
    for (int32_t i = 0; i < count; ++i) {
        std::optional<ListedRecording> row = listed(i);
        if (!row) break;
        rows.push_back(*row);
    }
    return rows;
}

// The rows the chosen type's index list names at its first count positions
// (at most the lists' capacity), in list order, as `listed` makes them; rows
// it cannot make are left out. Nothing for a type outside the lists.
template <class Listed>
std::optional<std::vector<ListedRecording>> rowsOfType(const TIndexListArrays& lists, int recType, int32_t count,
                                                       Listed listed) {
    if (recType < 0 || recType >= kRecTypeCount) return std::nullopt;
    const int32_t* list = lists[size_t(recType)].get();
    count = list ? std::clamp(count, 0, kIndexListCapacity) : 0;
    std::vector<ListedRecording> rows;
    rows.reserve(size_t(count));
    for (int32_t k = 0; k < count; ++k) {
        if (std::optional<ListedRecording> row = listed(list[k])) rows.push_back(*row);
    }
    return rows;
}

}  // namespace

std::optional<ListedRecording> RecordingLists::listed5802Entry(const MarletSource& source, int32_t row) {
    const std::optional<TEntryRow5802> entry = tableRow<TEntryRow5802>(source.EntryTable5802, row);
    if (!entry) return std::nullopt;
    return ListedRecording{.start2000 = entry->StartTime, .end2000 = entry->EndTime};
}

std::optional<std::vector<ListedRecording>> RecordingLists::diskRowsOfType(const MarletSource& source, int32_t count,
                                                                           ListedEntry listed) {
    if (!listed) return std::nullopt;
    return rowsOfType(source.DiskIndexLists, source.CurRecType, count,
                      [&](int32_t row) { return listed(source, row); });
}

std::optional<std::vector<ListedRecording>> RecordingLists::fileRowsOfType(const MarletSource& source) {
    return rowsOfType(source.FileIndexLists, source.CurRecType, countOfType(source.FileIndexCounts, source.CurRecType),
                      [&](int32_t row) {
                          if (row < 0 || size_t(row) >= source.FileEntryTable.size()) {
                              return std::optional<ListedRecording>();
                          }
                          const TVodFileRow& file = source.FileEntryTable[size_t(row)];
                          return std::optional(ListedRecording{.start = file.StartTime, .fileBytes = file.FileSize});
                      });
}

std::vector<ListedRecording> RecordingLists::alarmRows5802(std::span<const uint8_t> records, int32_t count) {
    const std::optional<TAlarmRecord5802> first = TAlarmRecord5802::read(records);
    if (!first || first->FirstSector == 0) return {};
    return leadingRows(count, [&](int32_t row) -> std::optional<ListedRecording> {
        const std::optional<TAlarmRecord5802> alarm = tableRow<TAlarmRecord5802>(records, row);
        if (!alarm) return std::nullopt;
        return ListedRecording{
            .start2000 = alarm->AlarmTime, .alarmChannel = alarm->Channel, .alarmEvent = alarm->Event};
    });
}

void RecordingLists::attach(const Lists& lists, QObject& owner) {
    lists_ = lists;
    diskRows_ = new RecordingListModel(RecordingListKind::DiskEntries, &owner);
    rows5802All_ = new RecordingListModel(RecordingListKind::Entries5802, &owner);
    rows5802Alarm_ = new RecordingListModel(RecordingListKind::Alarms5802, &owner);
    fileRows_ = new RecordingListModel(RecordingListKind::Files, &owner);
    for (auto [list, model] : {std::pair{lists.disk, diskRows_}, std::pair{lists.all5802, rows5802All_},
                               std::pair{lists.alarms5802, rows5802Alarm_}, std::pair{lists.files, fileRows_}}) {
        list->setModel(model);
        keepHeaderOutOfSelection(list);
    }
    setupDiskListColumns(lists.disk, 0);
    setupDiskListColumns(lists.all5802, 0);
    setupDiskListColumns(lists.alarms5802, kAlarmListKind);
    setupFileList();
}

void RecordingLists::setupDiskListColumns(QTreeView* list, int kind) {
    auto* model = qobject_cast<RecordingListModel*>(list->model());
    if (!model) return;
    const bool diskList = list == lists_.disk;
    applyListLook(list, diskList ? "Arial" : "MS Sans Serif", diskList ? QColor(Qt::darkBlue) : QColor(Qt::black));
    model->setTitles({QString(), QStringLiteral(" "), QStringLiteral("Start Time"),
                      kind == kAlarmListKind ? QStringLiteral("Alarm") : QStringLiteral("End Time")});
    const int timeWidth = (list->width() - kDiskListMargin) / 2;
    setColumnWidths(list, timeWidth, timeWidth);
}

void RecordingLists::setupFileList() {
    fileRows_->clear();
    applyListLook(lists_.files, "Arial", Qt::black);
    fileRows_->setTitles({QString(), QStringLiteral("  "), QStringLiteral("Start Time"), QStringLiteral("Size-MB")});
    setColumnWidths(lists_.files, lists_.files->width() - kFileListStartMargin, kFileSizeColumnWidth);
}

bool RecordingLists::refillDiskRows(ListedEntry listed) {
    std::optional<std::vector<ListedRecording>> rows =
        diskRowsOfType(source_, countOfType(source_.DiskIndexCounts, source_.CurRecType), listed);
    if (!rows) return false;
    diskRows_->setRows(std::move(*rows), videoStandard_);
    return true;
}

bool RecordingLists::refillFileRows() {
    std::optional<std::vector<ListedRecording>> rows = fileRowsOfType(source_);
    if (!rows) return false;
    fileRows_->setRows(std::move(*rows), videoStandard_);
    return true;
}

void RecordingLists::clearDiskRows() { diskRows_->clear(); }

void RecordingLists::clear5802Lists() {
    rows5802All_->clear();
    rows5802Alarm_->clear();
}

RecordingLists::Fill5802 RecordingLists::fill5802List(QTreeView* list, int kind, std::span<const uint8_t> alarmRecords,
                                                      int32_t alarmCount) {
    auto* model = qobject_cast<RecordingListModel*>(list->model());
    if (!model) return Fill5802::NotAList;
    const bool alarms = kind == kAlarmListKind;
    // The "All" list shows every entry of the table, whatever filter was chosen before.
    const int32_t count = alarms ? alarmCount : source_.DiskIndexCounts[0];
    if (count <= 0) return Fill5802::NoRows;
    const int32_t listed = std::min(count, kMax5802Rows);
    const std::vector<ListedRecording> rows =
        alarms ? alarmRows5802(alarmRecords, listed)
               : leadingRows(listed, [&](int32_t row) { return listed5802Entry(source_, row); });
    model->appendRows(rows, videoStandard_);
    return Fill5802::Filled;
}

}  // namespace shell
