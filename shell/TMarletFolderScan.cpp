// The File Mode folder on the main form: the folder its class shows, and the
// scan of its recording files into the File Mode table and its per-type lists.
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <span>

#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "shell/source/RecordingFolder.h"
#include "storage/RecorderMoments.h"
#include "storage/TypeIndex.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

void TMarlet::SortFileEntriesByType(int count) {
    const size_t rows = std::min(size_t(std::max(count, 0)), Source.FileEntryTable.size());
    sortFileRowsByType(std::span<const TVodFileRow>(Source.FileEntryTable).first(rows), Source.FileIndexLists,
                       Source.FileIndexCounts);
}

// Runs whenever the file list has read its folder. A folder without
// recording files leaves the table, the lists and the selection of the
// folder before.
void TMarlet::FileListBox1Change(QObject*) {
    if (FileListBox1->count() == 0) return;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    std::vector<TVodFileRow> rows = folder_.scan([this](int percent) {
        ProgressBar1->setValue(percent);
        ProgressBar1->repaint();
    });
    ProgressBar1->hide();
    if (rows.empty()) return;

    // The new table is filed before anything reads it, and in File Mode the
    // selection starts over at its first row.
    Source.FileEntryTable = std::move(rows);
    SortFileEntriesByType(static_cast<int>(Source.FileEntryTable.size()));
    if (FileMode->isChecked()) Source.CurEntry = 0;
    tbPicSel->setValue(1);
    FillFileList(0);
}

bool TMarlet::showFolder(const QString& folder) {
    if (!folder_.show(folder)) return false;
    FileListBox1Change(FileListBox1);
    cboDriveChange(DirectoryListBox1);
    return true;
}

// A folder that cannot be read (its medium gone, no right to list it) is
// reported with its name and the folder before stays.
bool TMarlet::openFolder(const QString& folder) {
    if (showFolder(folder)) return true;
    ui::showPlainMessage(shell::messageText(shell::MessageText::NoDisk) + folder + QStringLiteral("."));
    return false;
}

namespace {

[[noreturn]] void raiseUnreadableFolder(const QString& folder) {
    throw ui::ClassLibraryError(
        (shell::messageText(shell::MessageText::NoDisk) + folder + QStringLiteral(".")).toStdString());
}

}  // namespace

void TMarlet::setFolder(const QString& folder) {
    if (!showFolder(folder)) raiseUnreadableFolder(folder);
}

// The switch to File Mode starts the type filter over at "All".
shell::TimeSearch::Outcome TMarlet::searchFolderForMoment(const QString& folder, const QDate& date, const QTime& time) {
    const std::optional<std::vector<TVodFileRow>> files = shell::RecordingFolder::scanUnshown(folder);
    if (!files) raiseUnreadableFolder(folder);
    const std::optional<TDateTime> wanted =
        encodeMoment(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    if (!wanted) return shell::TimeSearch::Outcome::NotSearched;
    return timeSearch_.searchFiles(*files, FileMode->isChecked() ? Source.CurRecType : 0, *wanted);
}
