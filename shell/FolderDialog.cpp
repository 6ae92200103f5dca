/*
 * Sends folder and file-open requests to an installed chooser function, or to Qt's static file
 * dialogs when none is installed. Each chooser lives in a function-local static, and the setters
 * swap it in place and hand back the previous one for restoring.
 */
#include "shell/FolderDialog.h"

#include <QFileDialog>

#include <utility>

namespace shell {
namespace {

FolderChooser& installedChooser() {
    static FolderChooser chooser;
    return chooser;
}

FileOpenChooser& installedFileOpenChooser() {
    static FileOpenChooser chooser;
    return chooser;
}

}  // namespace

QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder) {
    // An empty std::function tests false, so clearing the chooser brings the dialog back.
    if (const FolderChooser& chooser = installedChooser()) return chooser(caption, startFolder);
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

FolderChooser setFolderChooser(FolderChooser chooser) {
    return std::exchange(installedChooser(), std::move(chooser));
}

QString chooseFileToOpen(QWidget* parent, const QString& filter) {
    if (const FileOpenChooser& chooser = installedFileOpenChooser()) return chooser(filter);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

FileOpenChooser setFileOpenChooser(FileOpenChooser chooser) {
    return std::exchange(installedFileOpenChooser(), std::move(chooser));
}

}  // namespace shell
