// The File Mode folder of the main window: the drive box and folder list
// that show where it is, the file list of its recording files, and the scan
// that turns those files into File Mode rows. The controls stay the window's;
// they are handed over once.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "storage/VodFileRow.h"

class QComboBox;
class QListWidget;

namespace shell {

class RecordingFolder {
public:
    // The window's folder controls.
    struct Controls {
        QComboBox* drives = nullptr;     // the mounted volumes
        QListWidget* folders = nullptr;  // the way down to the folder, then its subfolders
        QListWidget* files = nullptr;    // the folder's recording files
    };

    void attach(const Controls& controls) { controls_ = controls; }

    // The folder the controls show; empty before the first.
    const QString& shown() const { return shown_; }

    // Shows the folder: its volume in the drive box, the folder list for it,
    // and its recording files in the file list. False, with nothing changed,
    // when the folder cannot be read.
    bool show(const QString& folder);
    // The drive box and folder list made again for the folder shown.
    void fillFolderList();
    // The recording files of the folder shown as File Mode rows; progress
    // receives 0..99 before each file.
    std::vector<TVodFileRow> scan(const std::function<void(int percent)>& progress) const;
    // The recording files of another folder as File Mode rows, read without
    // showing it; none when the folder cannot be read.
    static std::optional<std::vector<TVodFileRow>> scanUnshown(const QString& folder);

private:
    Controls controls_;
    QString shown_;
};

}  // namespace shell
