// The export dialog: opened by the main form for one export request, it
// shows the first and last picture of the range with their times, lets the
// operator move and search the two ends, choose the kind, size, folder and
// name, and starts and cancels the export worker, whose progress it shows
// and whose end it reports. Its concerns, one file each: life cycle and
// options (TExport.cpp), the previews (TExportPreviews.cpp), the searches by
// date and time (TExportSearch.cpp), Save, Cancel and the end (TExportSave.cpp).
#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "display/Mpeg4DecodeContext.h"
#include "export/ExportJob.h"
#include "export/ExportMuxReader.h"
#include "export/ExportWorker.h"
#include "shell/export/ExportDialogHost.h"
#include "shell/export/ExportHostBoxes.h"
#include "storage/MemoryStream.h"
#include "storage/PictureReadState.h"
#include "storage/RecordingFacts.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"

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
}

class TExport : public QDialog {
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
    void rbAVIClick(QObject* Sender);
    void rbJPEGClick(QObject* Sender);
    void rbDATAClick(QObject* Sender);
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

    // ===== Save, Cancel and the end (TExportSave.cpp)
    void btnSaveClick(QObject* Sender);
    void SaveThdTerminate(int32_t exportResult);
    bool exporting() const { return SaveThread != nullptr; }

    // ===== Previews (TExportPreviews.cpp)
    void tbVOBSelChange(QObject* Sender);
    void tbVOBSel1Change(QObject* Sender);
    // 0 when the picture was read (drawn or not), -1 when it could not be read.
    int32_t PreviewPicture(QImage& image, int disk, int channel, uint32_t sector);
    int32_t PreviewPictureGop(QImage& image, int disk, std::span<const uint8_t> stream, uint32_t sector);

    // ===== Searches by date and time (TExportSearch.cpp)
    void ExportStartSearch(QObject* Sender);
    void ExportEndSearch(QObject* Sender);

    // What Save hands the worker; the range as the previews and searches left it.
    exporting::ExportJob exportJob() const;
    const exporting::ExportRange& range() const { return range_; }
    const exporting::TExportRequest& request() const { return request_; }
    int32_t MuxChannel() const { return muxReader_.muxChannel(); }
    int32_t FileNumber = 0;
    int32_t FolderNumber = 0;
    int32_t StartSearchMoves = 0;
    int32_t EndSearchMoves = 0;
    int32_t FirstEndPreview5802 = 0;
    int32_t StartHeaderKept = 0;
    // The start previews of wide-format entries, one per channel.
    std::array<QImage, 8> WorkBitmaps;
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
    QRadioButton* rbAVI = nullptr;
    QRadioButton* rbJPEG = nullptr;
    QRadioButton* rbDATA = nullptr;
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
    enum class Side { Start, End };

    // TExport.cpp
    void createControls();
    void placeOverOwner();
    void bindHandlers();
    void setScrollRanges();
    QString checkedFolder(QString& setting) const;
    QString outputBase() const;
    void proposeNumbers();
    void showNumber(int32_t number);
    void storePrefix();
    void showExitControls();

    // TExportSave.cpp
    void connectWorker();

    // TExportPreviews.cpp
    struct SideState {
        QScrollBar* bar;
        QImage& picture;
        shell::SkinImage* image;
        QLabel* time;
        QLineEdit* searchText;
        QFrame* cover;
        int32_t& block;
        int32_t& item;
        uint32_t& address;
    };
    SideState side(Side which);
    void placeAtBar(SideState& s);
    std::optional<Side> sideOf(QObject* sender) const;
    bool readBlockHeader(int32_t block);
    uint32_t entryBase() const;
    uint32_t itemAddressOf(int32_t block, uint32_t item) const;
    void plainPath(Side which);
    void muxPath(Side which);
    void path5802(Side which);
    void widePath(Side which);
    bool searchWideItem(Side which, int32_t& block, int32_t& item);
    // Pulls the moved end back to the other end; true when it moved the bar
    // (whose own change then previewed the new position).
    bool keepInOrder(Side which, int gap);
    void showPictureTime(Side which, std::span<const uint8_t> record, bool mpeg4);
    void greyWhileOverlayOn(QWidget* label);
    bool readPreviewRecord(int disk, uint32_t sector, MemoryStream& stream, int& sizeCode);
    void drawPreview(Side which);
    int decodeMpeg4At(uint32_t address);

    // TExportSearch.cpp
    struct GroupPlace {
        int32_t block;
        int32_t item;
        uint32_t address;
    };
    void searchBySide(Side which);
    void keepGroupFound(Side which, const GroupPlace& group);
    void resetSide(Side which);

    shell::ExportDialogHost form_;
    exporting::TExportRequest request_;
    exporting::ExportRange range_;
    bool fileMode_ = false;
    // The export family of the recording, as the job is given it: the disk's
    // in Disk Mode, the recording file's kind in File Mode.
    const storage::RecorderFamily* family_ = &storage::kDefaultDiskFamily;
    bool wideDisk() const { return family_ == &storage::kWideDiskFamily; }
    bool disk5802() const { return family_ == &storage::kDisk5802Family; }
    bool nvrFile() const { return family_ == &storage::kNvrFileFamily; }
    // The record format of the recording on show when the dialog opened,
    // which the searches and the job go by whatever the previews read.
    int32_t RecordFormat = 0;
    bool mpeg4() const { return RecordFormat == records::kMpeg4RecordFormat; }
    bool closed_ = false;
    std::unique_ptr<exporting::ExportWorker> SaveThread;
    shell::ExportHostBoxes host_;
    // The previews and searches read through a disk tool of the dialog's own
    // over the form's drives, with a position, headers, facts and an MPEG-4
    // decoding of its own (the facts start as the form's), so that nothing
    // they read reaches a buffer the form reads from; the channel-code reader
    // samples their pictures.
    TNoxTool tool_;
    PictureReadState read_;
    TRecordingFacts previewFacts_;
    display::Mpeg4DecodeContext mpeg4Decoding_;
    MemoryStream mpeg4Group_;  // the group record the previews read last
    exporting::ExportMuxReader muxReader_;
    std::vector<uint8_t> HeaderSearchBuffer;
    std::vector<uint8_t> lastRecord_;  // the picture record previewed last
};
