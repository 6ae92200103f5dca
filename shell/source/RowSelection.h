// The row selections of the recording lists: the chosen row becomes the
// current recording. Playback stops at normal speed; the entry's bounds,
// duration and position range are set and its first header and picture read
// once, through the picture fetch; a selection that draws sets the view up for
// the recording, takes its video standard from that picture (the list
// refilled in the new order, the row kept selected) and draws the picture at
// the entry's first position without reading it again. One that does not
// draw leaves the picture to the next fetch, which is the entry's first.
// It sets the view up through the channel buttons and the picture views it is
// handed, and reaches the rest of the viewer through its site
// (SelectionSite), which the main form implements (MarletSelectionSite), and
// the controls it is handed. What a disk family's selection does is the
// family's own (shell/families/), over the parts and steps offered here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "shell/source/Draw.h"
#include "shell/source/SelectionFetch.h"
#include "storage/records/RecTime.h"

class QDateEdit;
class QFrame;
class QLabel;
class QScrollBar;
class QTimeEdit;
class QTreeView;
class TNoxTool;
struct MarletPosition;
struct MarletSource;
struct MarletView;

namespace display {
class Mpeg4DecodeContext;
}

namespace shell {

class ChannelButtonBar;
class PictureViews;
class RadioGroup;
class StandardLabel;

// What a row selection does to the concerns around it that it is not
// handed: playback, the sound, the telemetry, the lists' order, the window
// and the multiplexer menu (the owners of those), and the recording's family.
class SelectionSite {
public:
    virtual ~SelectionSite() = default;
    // An open sound device is reset.
    virtual void stopSound() = 0;
    // Playback goes back to normal speed (unpaused for a disk row), and the
    // picture's GPS and vehicle data are cleared.
    virtual void leaveRecording(bool diskRow) = 0;
    // The play controls in their stopped state, the status "STOP".
    virtual void showStopped() = 0;
    // The rows of the disk list (of the File Mode list) made again in the
    // order of the current standard's dates; false when that list is not in use.
    virtual bool refillDiskRows() = 0;
    virtual bool refillFileRows() = 0;
    // The window's height follows the standard.
    virtual void fitWindowToStandard() = 0;
    // Whether the recording may be multiplexed; setUpMenu: the submenu shown or hidden for it as well.
    virtual void offerMultiplexer(bool offered, bool setUpMenu) = 0;
};

class RowSelection {
public:
    // The state the selections read and write: the recording source (the
    // row, the tables), the entry and the recording's facts, the view, the
    // live view's MPEG-4 decoding (its wanted frame) and the disk tool's
    // 5802 alarm records.
    struct State {
        MarletSource& source;
        MarletPosition& position;
        const MarletView& view;
        display::Mpeg4DecodeContext& mpeg4;  // MarletMpeg4
        const TNoxTool& tool;
    };
    // The controls a selection reads and sets itself.
    struct Controls {
        QTreeView* diskList;       // DisklstvwRec
        QTreeView* list5802All;    // listView5802All
        QTreeView* list5802Alarm;  // listView5802Alarm
        QTreeView* fileList;       // lstvwRec
        RadioGroup* diskRecType;   // rgDiskRecType
        QScrollBar* positionBar;   // tbPicSel
        StandardLabel* standardLabel;  // ntsc_or_pal
        QLabel* timeLabel;         // lblPicTime
        QDateEdit* datePicker;     // dtpDate
        QTimeEdit* timePicker;     // dtpTime
        QFrame* unreadableMark;    // Shape1
    };
    // The view it sets up for the recording it makes current: the channel
    // buttons with the export offer, and the split views' compositions.
    RowSelection(State state, Controls controls, SelectionFetch& fetch, ChannelButtonBar& buttons, PictureViews& views,
                 SelectionSite& site);

    // What the selection of a disk list's row does first: the sound stops
    // and playback leaves the recording on show. False when no disk is on
    // show, whose family would select the row.
    bool enterDiskRow();
    // The selected row of the File Mode list becomes the current entry.
    void selectFileRow(Draw draw);

    // --- What a disk family's selection works with --------------------------------------
    State& state() { return state_; }
    const Controls& controls() const { return controls_; }
    ChannelButtonBar& buttons() { return buttons_; }
    PictureViews& views() { return views_; }
    SelectionSite& site() { return site_; }

    // Setting the standard (when the picture names one): the list refilled on
    // a change (when it may be), the standard's caption and window height;
    // and, with or without one, the pickers on the entry's start.
    enum class Refill { None, DiskList, FileList };
    void takeVideoStandard(std::optional<int> standard, Refill refill, const std::optional<TRecTime>& start);
    void setEntryRange(int minimum, int maximum, Draw draw);
    // Drawn, the entry's first picture, as its selection read it, is at the
    // first position (and a multiplexed recording's first twenty positions
    // stepped through); a first picture that could not be read leaves the
    // time and standard labels saying so, never those of the recording shown
    // before. Not drawn, the next fetch is the entry's first.
    void showEntry(Draw draw, const EntryStart& first);
    // The list's selected row becomes CurEntry; when none is, or the play
    // timer moved on by itself, row CurEntry is selected instead.
    void chooseRow(QTreeView* list);

private:
    State state_;
    Controls controls_;
    SelectionFetch& fetch_;
    ChannelButtonBar& buttons_;
    PictureViews& views_;
    SelectionSite& site_;
};

}  // namespace shell
