/*
 * Serves a table model of recording rows whose cell texts are made only when the view asks. data()
 * sends display requests to cellText, which picks the start and end texts by the list's kind.
 * setRows swaps the whole row vector inside one model reset; appendRows inserts rows behind the
 * existing ones. Both record the video standard that all later formatting uses. The hidden column
 * yields no text, and the number column counts from 1.
 */
#include "shell/source/RecordingListModel.h"

#include <utility>

#include "storage/TimeTexts.h"

namespace shell {
namespace {

// The size column shows whole mebibytes by integer division: 3,670,016 bytes gives "3", and any
// file under 1,048,576 bytes gives "0".
constexpr uint64_t kBytesPerMegabyte = 1048576;

// Any event byte other than 1, 2 or 3 reads "Unknown".
const char* eventWord(uint8_t event) {
    switch (event) {
    case 1: return "Sensor";
    case 2: return "V-Loss";
    case 3: return "Motion";
    default: return "Unknown";
    }
}

QString timeText(int videoStandard, const TRecTime& time) {
    return QString::fromStdString(FormatPictureTime(videoStandard, time.dateHalf(), time.timeHalf()));
}

QString timeText2000(int videoStandard, const TRecTime2000& time) {
    return QString::fromStdString(FormatPictureTime2000(videoStandard, time.firstHalf(), time.secondHalf()));
}

}  // namespace

QString eventLabelText(uint8_t channel, uint8_t event) {
    // The channel is padded to two digits, so channel 3 with event 3 gives "CH 03 Motion".
    return QStringLiteral("CH %1 %2").arg(channel, 2, 10, QLatin1Char('0')).arg(QLatin1String(eventWord(event)));
}

RecordingListModel::RecordingListModel(RecordingListKind kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind) {}

void RecordingListModel::setTitles(const std::array<QString, ColumnCount>& titles) {
    titles_ = titles;
    // Signals every column's caption as changed so the header shows the new titles.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void RecordingListModel::setRows(std::vector<ListedRecording> rows, int videoStandard) {
    beginResetModel();
    rows_ = std::move(rows);
    videoStandard_ = videoStandard;
    endResetModel();
}

void RecordingListModel::appendRows(const std::vector<ListedRecording>& rows, int videoStandard) {
    // An empty append returns before beginInsertRows, whose range would otherwise end before it
    // begins.
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    // With 10 rows listed and 5 added, rows 10 to 14 are announced.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    // The new standard applies to every row, including the earlier ones, the next time they are
    // painted.
    videoStandard_ = videoStandard;
    endInsertRows();
}

// Empties through a reset and keeps the current video standard.
void RecordingListModel::clear() { setRows({}, videoStandard_); }

int RecordingListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecordingListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RecordingListModel::data(const QModelIndex& index, int role) const {
    // checkIndex turns away indexes out of range or with a parent, so cellText only indexes rows_
    // within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return alignment(index.column());
    return {};
}

QVariant RecordingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return titles_[static_cast<size_t>(section)];
    if (role == Qt::TextAlignmentRole) return alignment(section);
    return {};
}

QVariant RecordingListModel::alignment(int column) {
    switch (column) {
    case NumberColumn: return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case StartColumn:
    case EndColumn: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
}

QString listedStartText(RecordingListKind kind, const ListedRecording& row, int videoStandard) {
    switch (kind) {
    case RecordingListKind::DiskEntries:
    case RecordingListKind::Files: return timeText(videoStandard, row.start);
    case RecordingListKind::Entries5802:
    case RecordingListKind::Alarms5802: return timeText2000(videoStandard, row.start2000);
    }
    // Reached only for a kind value outside the named enumerators.
    return {};
}

QString listedEndText(RecordingListKind kind, const ListedRecording& row, int videoStandard) {
    switch (kind) {
    case RecordingListKind::DiskEntries: return timeText(videoStandard, row.end);
    case RecordingListKind::Entries5802: return timeText2000(videoStandard, row.end2000);
    case RecordingListKind::Alarms5802: return eventLabelText(row.alarmChannel, row.alarmEvent);
    case RecordingListKind::Files: return QString::number(row.fileBytes / kBytesPerMegabyte);
    }
    return {};
}

QString RecordingListModel::cellText(int row, int column) const {
    const ListedRecording& r = rows_[static_cast<size_t>(row)];
    switch (column) {
    // The number is the row's position plus one, not a stored field.
    case NumberColumn: return QString::number(row + 1);
    case StartColumn: return listedStartText(kind_, r, videoStandard_);
    case EndColumn: return listedEndText(kind_, r, videoStandard_);
    // The hidden column lands here and shows nothing.
    default: return {};
    }
}

}  // namespace shell
