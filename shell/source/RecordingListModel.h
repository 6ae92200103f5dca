// The rows of one recording list of the main form: the entries of a default
// or wide disk, the entries or the alarm records of a 5802 disk, or the
// recording files of a folder. A fill hands over the few fields each row
// shows; the texts are made when the view asks for them, so a fill of 4000
// rows is one model reset and costs no text formatting.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "storage/records/RecTime.h"

namespace shell {

// What a list shows in its time columns.
enum class RecordingListKind {
    DiskEntries,  // start and end TRecTime
    Entries5802,  // start and end TRecTime2000
    Alarms5802,   // the alarm's TRecTime2000 and its event label
    Files,        // start TRecTime and the size in whole megabytes
};

// The fields of one listed row; each kind reads only its own.
struct ListedRecording {
    TRecTime start{};
    TRecTime end{};
    TRecTime2000 start2000{};  // of an alarm: the alarm's time
    TRecTime2000 end2000{};
    uint64_t fileBytes = 0;
    uint8_t alarmChannel = 0;
    uint8_t alarmEvent = 0;
};

// "CH %.2d %s" of an alarm record's channel and event bytes.
QString eventLabelText(uint8_t channel, uint8_t event);

// The texts a list of the kind shows for a row: its start time, and its end
// time, alarm label or whole megabytes; the times in the order of the video
// standard.
QString listedStartText(RecordingListKind kind, const ListedRecording& row, int videoStandard);
QString listedEndText(RecordingListKind kind, const ListedRecording& row, int videoStandard);

class RecordingListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { HiddenColumn, NumberColumn, StartColumn, EndColumn, ColumnCount };

    RecordingListModel(RecordingListKind kind, QObject* parent);

    RecordingListKind kind() const { return kind_; }

    // The captions of the four columns.
    void setTitles(const std::array<QString, ColumnCount>& titles);

    // Replaces the rows; the time texts follow the video standard given here
    // until the next fill, as a list filled once keeps its texts.
    void setRows(std::vector<ListedRecording> rows, int videoStandard);
    // Adds rows behind those listed.
    void appendRows(const std::vector<ListedRecording>& rows, int videoStandard);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString cellText(int row, int column) const;
    static QVariant alignment(int column);

    RecordingListKind kind_;
    std::array<QString, ColumnCount> titles_;
    std::vector<ListedRecording> rows_;
    int videoStandard_ = 0;
};

}  // namespace shell
