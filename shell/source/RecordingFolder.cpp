// The File Mode folder: the drive box and folder list that show it, the file
// list of its recording files, and their scan into File Mode rows.
#include "shell/source/RecordingFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QStorageInfo>

#include <string>

#include "storage/VodFolderScan.h"

namespace shell {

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

// The folder's clean absolute path; none when it cannot be read.
std::optional<QString> readableFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QDir dir(path);
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) return std::nullopt;
    return path;
}

}  // namespace

bool RecordingFolder::show(const QString& folder) {
    const std::optional<QString> path = readableFolder(folder);
    if (!path) return false;
    shown_ = *path;
    fillFolderList();
    controls_.files->clear();
    for (const std::string& name : listVodFiles(localPath(shown_))) controls_.files->addItem(displayName(name));
    return true;
}

// The drive box lists the mounted volumes and shows the one of the folder;
// the folder list shows the way down from the root to the folder, then its
// subfolders.
void RecordingFolder::fillFolderList() {
    QComboBox* drives = controls_.drives;
    QListWidget* folders = controls_.folders;
    const QString root = QStorageInfo(shown_).rootPath();
    drives->clear();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
    }
    if (!root.isEmpty()) roots << root;
    roots.removeDuplicates();
    roots.sort();
    for (const QString& volume : roots) drives->addItem(volume, volume);
    drives->setCurrentIndex(drives->findData(root));

    folders->clear();
    const QStringList parts = shown_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    folders->addItem(folderItem(QStringLiteral("/"), QStringLiteral("/"), 0));
    QString path;
    for (int level = 0; level < parts.size(); ++level) {
        path += QLatin1Char('/') + parts[level];
        folders->addItem(folderItem(parts[level], path, level + 1));
    }
    folders->setCurrentRow(folders->count() - 1);
    const QFileInfoList entries =
        QDir(shown_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir()) continue;
        folders->addItem(folderItem(entry.fileName(), entry.filePath(), int(parts.size()) + 1));
    }
}

std::vector<TVodFileRow> RecordingFolder::scan(const std::function<void(int percent)>& progress) const {
    // Each row carries its own kind; what the folder holds as a whole is not kept.
    bool nvrSeen = false;
    return scanVodFolder(localPath(shown_), nvrSeen, progress);
}

std::optional<std::vector<TVodFileRow>> RecordingFolder::scanUnshown(const QString& folder) {
    const std::optional<QString> path = readableFolder(folder);
    if (!path) return std::nullopt;
    bool nvrSeen = false;
    return scanVodFolder(localPath(*path), nvrSeen);
}

}  // namespace shell
