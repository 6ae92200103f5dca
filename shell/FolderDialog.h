// The system's folder-browse and file-open dialogs, behind seams so that
// tests can answer them in place of an operator.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace shell {

// The folder the operator chose, or an empty text when the dialog was cancelled.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& startFolder);

using FolderChooser = std::function<QString(const QString& caption, const QString& startFolder)>;

// Installs a chooser in place of the dialog (an empty one restores the
// dialog); returns the one it replaces.
FolderChooser setFolderChooser(FolderChooser chooser);

// The file the operator chose to open, or an empty text when the dialog was
// cancelled. filter in Qt's form, e.g. "VOD files (*.vod)".
QString chooseFileToOpen(QWidget* parent, const QString& filter);

using FileOpenChooser = std::function<QString(const QString& filter)>;
FileOpenChooser setFileOpenChooser(FileOpenChooser chooser);

}  // namespace shell
