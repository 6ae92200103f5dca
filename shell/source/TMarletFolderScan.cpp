// The File Mode folder: the drive box and folder list that choose it, the
// file list of its recording files, and the scan that turns those files into
// the File Mode table and its per-type lists.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStorageInfo>

#include <algorithm>
#include <span>

#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "storage/TNoxTool.h"
#include "storage/TypeIndex.h"
#include "storage/VodFolderScan.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

namespace {

constexpr int kIndentPerLevel = 2;

// Paths go to the file layer as the file system's bytes.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString displayName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

QListWidgetItem* folderItem(const QString& text, const QString& path, int level) {
    auto* item = new QListWidgetItem(QString(level * kIndentPerLevel, QLatin1Char(' ')) + text);
    item->setData(Qt::UserRole, path);
    return item;
}

}  // namespace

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
    // Each row carries its own kind; what the folder holds as a whole is not kept.
    bool nvrSeen = false;
    std::vector<TVodFileRow> rows = scanVodFolder(localPath(shownFolder_), nvrSeen, [this](int percent) {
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
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QDir dir(path);
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) return false;
    shownFolder_ = path;
    fillFolderList();
    FileListBox1->clear();
    for (const std::string& name : listVodFiles(localPath(path))) FileListBox1->addItem(displayName(name));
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

void TMarlet::setFolder(const QString& folder) {
    if (!showFolder(folder)) {
        throw ui::ClassLibraryError(
            (shell::messageText(shell::MessageText::NoDisk) + folder + QStringLiteral(".")).toStdString());
    }
}

// The drive box lists the mounted volumes and shows the one of the folder;
// the folder list shows the way down from the root to the folder, then its
// subfolders.
void TMarlet::fillFolderList() {
    const QString root = QStorageInfo(shownFolder_).rootPath();
    DriveComboBox1->clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
    }
    if (!root.isEmpty()) roots << root;
    roots.removeDuplicates();
    roots.sort();
    for (const QString& volume : roots) DriveComboBox1->addItem(volume, volume);
    DriveComboBox1->setCurrentIndex(DriveComboBox1->findData(root));

    DirectoryListBox1->clear();
    const QStringList parts = shownFolder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    DirectoryListBox1->addItem(folderItem(QStringLiteral("/"), QStringLiteral("/"), 0));
    QString path;
    for (int level = 0; level < parts.size(); ++level) {
        path += QLatin1Char('/') + parts[level];
        DirectoryListBox1->addItem(folderItem(parts[level], path, level + 1));
    }
    DirectoryListBox1->setCurrentRow(DirectoryListBox1->count() - 1);
    const QFileInfoList entries =
        QDir(shownFolder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir()) continue;
        DirectoryListBox1->addItem(folderItem(entry.fileName(), entry.filePath(), int(parts.size()) + 1));
    }
}
