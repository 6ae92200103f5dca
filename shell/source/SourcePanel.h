// The recording-source side of the main window's list panel: the disk scan
// that fills the drive box and loads the first disk with entries, the two
// modes with the controls each one offers, and the record-type filters of
// both modes with the lists they choose. The controls stay the window's; it
// hands them over once and reaches the rest of the viewer through the site.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/source/Draw.h"

namespace storage {
struct RecorderFamily;
}
class TNoxTool;
class QComboBox;
class QString;
class QDateEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QTimeEdit;
class QTreeView;
class QWidget;
struct MarletPosition;
struct MarletSource;
struct MarletView;

namespace shell {

class RadioGroup;
class RecordingFolder;
class RecordingLists;
class SkinImage;

class SourcePanel {
public:
    // A 5802 disk's filter item "Alarm / Motion", which shows its alarm list.
    static constexpr int kAlarmItem5802 = 1;

    // What the panel does differently for a disk family; the family's description names it.
    struct FamilyOperations {
        // The list that shows the disk's recordings for the filter chosen.
        QTreeView* (SourcePanel::*list)() const;
        // The Disk Mode controls as the disk on show wants them after a scan.
        void (SourcePanel::*arrangeControls)();
        // The list of the disk on show, made again on a scan or a switch to Disk Mode.
        void (SourcePanel::*fillList)();
        // The filter's choice of a type; false when the type holds no rows.
        bool (SourcePanel::*chooseType)(int item);
    };

    // The state the panel reads and writes: the recording source (the disk,
    // the tables, the type chosen), the entry (its end, which the scan's
    // repair of end times moves) and the recording on show with the view's
    // multiplexer, the disk tool that scans, and the lists and folder classes.
    struct State {
        MarletSource& source;
        MarletPosition& position;
        const MarletView& view;
        TNoxTool& tool;
        RecordingLists& lists;
        const RecordingFolder& folder;
    };
    // The controls the panel drives.
    struct Controls {
        QWidget* window;               // the main window: shown while a long scan runs, the folder dialog's owner
        QWidget* panel;                // Panel1: takes the focus from a filter that refused a type
        QRadioButton* diskMode;        // DiskMode
        QRadioButton* fileMode;        // FileMode
        QComboBox* drives;             // cboDrive: the disks found
        RadioGroup* diskRecType;       // rgDiskRecType
        RadioGroup* fileRecType;       // rgRecType
        QTreeView* diskList;           // DisklstvwRec
        QTreeView* list5802All;        // listView5802All
        QTreeView* list5802Alarm;      // listView5802Alarm
        QTreeView* fileList;           // lstvwRec
        QComboBox* volumes;            // DriveComboBox1
        QListWidget* folders;          // DirectoryListBox1
        QListWidget* files;            // FileListBox1
        SkinImage* folderButton;       // FileModePath
        QDateEdit* datePicker;         // dtpDate
        QTimeEdit* timePicker;         // dtpTime
        SkinImage* searchButton;       // go_pic
        QProgressBar* progress;        // ProgressBar1
    };
    // The rest of the viewer as the panel sees it.
    struct Site {
        // The panel's operations of a disk family as recognition names it.
        std::function<const FamilyOperations&(const storage::RecorderFamily& recognised)> familyOperations;
        std::function<bool()> listPanelShown;  // the list panel is not shrunk
        // The form's controls placed again for its size, with the filter's room as the panel says.
        std::function<void()> relayout;
        // The selected row of the disk list in use (of the File Mode list) becomes the current entry.
        std::function<void(Draw draw)> selectDiskRow;
        std::function<void(Draw draw)> selectFileRow;
        // The rows of the type chosen listed again, the entry given selected and drawn.
        std::function<void(int entry)> fillDiskList;
        std::function<void(int entry)> fillFileList;
        // A 5802 list filled with the disk's entries (kind 0) or alarm records.
        std::function<void(QTreeView* list, int kind)> fill5802List;
        std::function<void()> requestRedraw;  // the picture drawn again from the event loop
        std::function<void()> fitWindow;      // the window's size follows the mode's panel
        // The view without a chosen channel, and the multiplexer switched off.
        std::function<void()> showAllChannels;
        std::function<void()> multiplexerOff;
        // What File Mode leaves of the disk's view: no multiplexer (before
        // anything else), the File Mode state with no file when the folder
        // has none, and no time label, channel buttons or MPEG-4 frame of
        // the disk's recording.
        std::function<void()> resetMultiplexer;
        std::function<void()> showNoFile;
        std::function<void()> leaveDiskView;
        // The folder the operator chose, shown; "No disk !" when it cannot be read.
        std::function<void(const QString& folder)> openFolder;
    };

    SourcePanel(State state, Site site);
    // The controls once they are built.
    void attach(const Controls& controls) { controls_ = controls; }

    // The disk side emptied: no disk current, no rows filed, no alarm
    // records, nothing in the drive box.
    void clearDisks();
    // Scans the drives into the drive box and loads, files and lists the
    // first disk with entries; true when one was found (it became CurDisk).
    bool scanDisks();

    // The disk filter's click: the type chosen lists and its row is drawn.
    void diskRecTypeClick();
    // The File Mode filter's click: the type chosen lists, its row not drawn.
    void fileRecTypeClick();
    // The drive box of Disk Mode only lists the disks found: choosing another
    // line changes neither the disk shown nor its lists.
    void drivesChanged();

    // The two modes: each one's controls of the panel, the filter back to
    // "All" and the list of the mode; and File Mode's folder button.
    void diskModeChosen();
    void fileModeChosen();
    void folderButtonClick();

    // The disk list in use: DisklstvwRec, or a 5802 disk's "All" or "Alarm / Motion" list.
    QTreeView* activeDiskList() const;
    // A 5802 disk's two filter items take one line; the disk lists grow into the room.
    bool filterOnOneLine() const { return filterOnOneLine_; }

    // Each disk family's operations.
    QTreeView* filteredDiskList() const;
    QTreeView* diskList5802() const;
    void restoreDiskControls();
    void arrangeDiskControlsFor5802();
    void fillFilteredDiskList();
    // A 5802 disk's lists fill when the filter shows them.
    void keep5802Lists() {}
    bool chooseFilteredType(int item);
    bool choose5802Type(int item);

private:
    const FamilyOperations& diskOperations() const;
    // The group shows the type in use again and the focus leaves it.
    void refuseEmptyType(RadioGroup* group);
    // Alarm records are not searched by time.
    void offerTimeSearch(bool offered);

    State state_;
    Controls controls_{};
    Site site_;
    bool filterOnOneLine_ = false;
};

}  // namespace shell
