/*
 * Sends each save-file request to the installed chooser, or, when none is installed, to a Qt save
 * dialog; the chooser is one function-local static that setSaveFileChooser swaps.
 */
#include "shell/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace shell {
namespace {

SaveFileChooser& installedChooser() {
    static SaveFileChooser chooser;
    return chooser;
}

}  // namespace

QString chooseSaveFile(QWidget* parent, const SaveFileRequest& request) {
    // An empty std::function tests false, so the dialog runs only while no chooser is installed.
    if (const SaveFileChooser& chooser = installedChooser()) return chooser(request);
    QFileDialog dialog(parent, QString(), request.startFolder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(request.defaultName);
    // A rejected dialog and one with no selected file both give an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

SaveFileChooser setSaveFileChooser(SaveFileChooser chooser) {
    return std::exchange(installedChooser(), std::move(chooser));
}

}  // namespace shell
