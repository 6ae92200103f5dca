// The system's save dialog, behind a seam so that tests can answer it in
// place of an operator. The dialog adds no suffix and asks nothing about an
// existing file: the callers do both as their forms always have.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace shell {

struct SaveFileRequest {
    QString startFolder{};
    QString defaultName{};
    QString filter{};  // "JPEG files (*.jpg)"
};

// The path the operator chose, or an empty text when the dialog was cancelled.
QString chooseSaveFile(QWidget* parent, const SaveFileRequest& request);

using SaveFileChooser = std::function<QString(const SaveFileRequest& request)>;

// Installs a chooser in place of the dialog (an empty one restores the
// dialog); returns the one it replaces.
SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);

}  // namespace shell
