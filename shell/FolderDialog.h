// The system's folder-browse dialog, behind a seam so that tests can answer
// it in place of an operator.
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

}  // namespace shell
