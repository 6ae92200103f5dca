// Save, Cancel and the end of an export: the job made of the dialog's range
// and options, the worker started from the form's factory and heard through
// queued signals, and the end that reports the result.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "export/ExportJob.h"
#include "export/ExportWorker.h"
#include "shell/export/ExportDialogHost.h"
#include "shell/export/ExportHostBoxes.h"
#include "shell/export/ExportRecording.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QObject;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QWidget;

namespace shell {

class ExportSave : private ExportRecording {
public:
    // The options, progress and buttons the job and the worker's signals use.
    struct Controls {
        QObject* receiver;  // the dialog, which hears the worker's signals
        QScrollBar* tbStart;
        QScrollBar* tbEnd;
        std::vector<QRadioButton*> outputs;  // a radio button a row of the output kinds
        QLineEdit* edtPath;
        QLineEdit* edtPrefix;
        QSlider* tbQuality;
        QCheckBox* cbSize720;
        QPushButton* btnSave;
        QLabel* lblRTText;
        QProgressBar* pbSave;
        QLabel* Label8;
        QLabel* Label9;
        QLabel* LblAutoExec;
    };
    // What the dialog does around an export: its controls enabled or not,
    // its exit, and its proposal of the next free number.
    struct Dialog {
        std::function<void(bool enabled)> EnableControls;
        std::function<void(QObject* Sender)> btnExitClick;
        std::function<void(QObject* Sender)> edtPathChange;
    };
    // range: the range as the previews and searches leave it.
    ExportSave(const ExportRecording& recording, ExportDialogHost form, const exporting::ExportRange& range,
               Controls controls, Dialog dialog);
    ~ExportSave();

    // Save starts the worker; while it runs, the same button cancels it.
    void btnSaveClick();
    void SaveThdTerminate(int32_t exportResult);
    bool exporting() const { return SaveThread != nullptr; }
    // What Save hands the worker.
    exporting::ExportJob exportJob() const;
    // The kind whose radio button is checked: the dialog checks one as it
    // opens, and a radio button stays checked until another is. Before that,
    // a kind that no row has.
    exporting::ExportKind chosenOutput() const;

    // The job's range, as a family takes it: the previews' range at the
    // bars' positions; the whole file at them; or the previews' range at the
    // stream headers the bars reach.
    exporting::ExportRange barRange() const;
    exporting::ExportRange wholeFileBarRange() const;
    exporting::ExportRange streamRange() const;

private:
    void storePrefix(exporting::ExportKind kind);
    void connectWorker();
    // The progress bar with its label and the processing note.
    std::array<QWidget*, 4> progressControls() const;

    ExportDialogHost form_;
    const exporting::ExportRange& range_;
    Controls controls_;
    Dialog dialog_;
    std::unique_ptr<exporting::ExportWorker> SaveThread;
    ExportHostBoxes host_;
};

}  // namespace shell
