#include "shell/FolderDialog.h"

#include <QFileDialog>

#include <utility>

namespace shell {
namespace {

FolderChooser& installedChooser() {
    static FolderChooser chooser;
    return chooser;
}

}  // namespace

QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder) {
    if (const FolderChooser& chooser = installedChooser()) return chooser(caption, startFolder);
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

FolderChooser setFolderChooser(FolderChooser chooser) {
    return std::exchange(installedChooser(), std::move(chooser));
}

}  // namespace shell
