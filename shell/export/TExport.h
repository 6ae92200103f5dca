// The export dialog: opened by the main form for one export request, it
// shows the first and last picture of the range with their times, lets the
// operator move and search the two ends, choose the kind, size, folder and
// name, and starts and cancels the export worker, whose progress it shows
// and whose end it reports. The form keeps the controls and the handlers:
// life cycle and options (TExport.cpp), the controls made (TExportControls.cpp).
// Its concerns are classes of their own that do not know the form: the
// previews (shell::ExportPreviews), the searches by date and time
// (shell::ExportSearch), Save, Cancel and the end (shell::ExportSave).
#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "export/ExportJob.h"
#include "shell/export/ExportDialogHost.h"
#include "shell/export/ExportPreviews.h"
#include "shell/export/ExportRecording.h"
#include "shell/export/ExportSave.h"
#include "shell/export/ExportSearch.h"
#include "shell/export/ExportSides.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;

namespace shell {
class SkinImage;
struct ExportDialogPlaces;
struct ExportSidePlaces;
}

class TExport : public QDialog, private shell::ExportRecording {
    Q_OBJECT
public:
    // The worker comes from the form's factory; without one Save stays disabled.
    TExport(shell::ExportDialogHost Owner, const exporting::TExportRequest& request);
    ~TExport() override;

    // Shows the dialog modally unless it was closed before (a batch row whose
    // export ended while the dialog was being made).
    void run();

    // ===== Life cycle and options (TExport.cpp)
    void FormCreate(QObject* Sender);
    // The kind's radio button was checked, or is to be: the folder, name and
    // options the kind's output takes, as its row of the output kinds gives them.
    void chooseOutput(exporting::ExportKind kind);
    void cbSize352Click(QObject* Sender);
    void cbSize720Click(QObject* Sender);
    void btnDirClick(QObject* Sender);
    void edtPathChange(QObject* Sender);
    void udCountClick(QObject* Sender);
    void medtCountChange(QObject* Sender);
    void tbQualityChange(QObject* Sender);
    void btnStartFClick(QObject* Sender);
    void btnStartBClick(QObject* Sender);
    void btnEndFClick(QObject* Sender);
    void btnEndBClick(QObject* Sender);
    void ImgCloseMouseDown(QObject* Sender);
    void ImgDirMouseDown(QObject* Sender);
    void ImgDirMouseUp(QObject* Sender);
    void btnExitClick(QObject* Sender);
    void EnableControls(bool enabled);

    // ===== Save, Cancel and the end (shell::ExportSave)
    void btnSaveClick(QObject*) { save_->btnSaveClick(); }
    void SaveThdTerminate(int32_t exportResult) { save_->SaveThdTerminate(exportResult); }
    bool exporting() const { return save_->exporting(); }

    // ===== Previews (shell::ExportPreviews)
    void tbVOBSelChange(QObject* Sender);
    void tbVOBSel1Change(QObject* Sender);

    // ===== Searches by date and time (shell::ExportSearch)
    void ExportStartSearch(QObject*) { search_->searchBySide(shell::ExportSide::Start); }
    void ExportEndSearch(QObject*) { search_->searchBySide(shell::ExportSide::End); }

    // What Save hands the worker; the range as the previews and searches left it.
    exporting::ExportJob exportJob() const { return save_->exportJob(); }
    const exporting::ExportRange& range() const { return previews_->range(); }
    const exporting::TExportRequest& request() const { return request_; }
    int32_t FileNumber = 0;
    int32_t FolderNumber = 0;
    // The pictures of the two previews, as drawn last.
    QImage startPicture;
    QImage endPicture;

    // ===== Controls (object names as the members)
    shell::SkinImage* imgStart = nullptr;
    shell::SkinImage* imgEnd = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
    QScrollBar* tbStart = nullptr;
    QScrollBar* tbEnd = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblStart = nullptr;
    QLabel* lblEnd = nullptr;
    QLineEdit* lblStart2 = nullptr;
    QLineEdit* lblEnd2 = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnEnd = nullptr;
    QSlider* tbStart1 = nullptr;
    QSlider* tbEnd1 = nullptr;
    QPushButton* btnStartF = nullptr;
    QPushButton* btnStartB = nullptr;
    QPushButton* btnEndF = nullptr;
    QPushButton* btnEndB = nullptr;
    QLabel* Label4 = nullptr;
    // A radio button a row of the output kinds (rbAVI, rbJPEG, rbDATA, ...).
    std::vector<QRadioButton*> outputButtons;
    QRadioButton* outputButton(exporting::ExportKind kind) const { return outputButtons.at(size_t(kind)); }
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* cbSize352 = nullptr;
    QCheckBox* cbSize720 = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* tbQuality = nullptr;
    QLabel* lblQuality = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edtPath = nullptr;
    shell::SkinImage* ImgDir = nullptr;
    QLabel* lblPrefix = nullptr;
    QLineEdit* edtPrefix = nullptr;
    QLabel* Label10 = nullptr;
    QSpinBox* udCount = nullptr;
    QLineEdit* medtCount = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    shell::SkinImage* ImgClose = nullptr;
    QLabel* lblRTText = nullptr;
    QProgressBar* pbSave = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* lblEsthour = nullptr;
    QLabel* lblEstminute = nullptr;
    QLabel* lblEstsecond = nullptr;
    QLabel* LblAutoExec = nullptr;
    std::array<QFrame*, 7> Images{};  // Image1 to Image6 and Image8: the window's skin
    QPushButton* btnDir = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // TExport.cpp
    void placeOverOwner();
    void createConcerns();
    void bindHandlers();
    std::optional<shell::ExportSide> sideOf(QObject* sender) const;
    void setScrollRanges();
    QString checkedFolder(QString& setting) const;
    QString outputBase() const;
    const exporting::OutputKind* chosenFileOutput() const;
    void proposeNumbers();
    void showNumber(int32_t number);
    void showExitControls();

    // TExportControls.cpp: the controls made as the dialog's layout places them.
    void createControls();
    void createFrame(const shell::ExportDialogPlaces& p);
    void createSide(const shell::ExportSidePlaces& s, shell::ExportSide which);
    void createFormatOptions(const shell::ExportDialogPlaces& p);
    void createPathOptions(const shell::ExportDialogPlaces& p);
    void createProgress(const shell::ExportDialogPlaces& p);
    void createButtons(const shell::ExportDialogPlaces& p);

    shell::ExportDialogHost form_;
    bool closed_ = false;
    // The search reads through the previews and the save takes their range;
    // the save, with any worker still running, is destroyed last.
    std::unique_ptr<shell::ExportSave> save_;
    std::unique_ptr<shell::ExportPreviews> previews_;
    std::unique_ptr<shell::ExportSearch> search_;
};
