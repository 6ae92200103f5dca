// The time search on the main form: the time-search image runs it, the
// pickers take the focus for it, and the automation object says whether it
// may report that nothing was found.
#include <QDateEdit>
#include <QScrollBar>
#include <QTimeEdit>

#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/SkinImage.h"
#include "shell/playback/Transport.h"
#include "shell/source/ListRows.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

void TMarlet::bindTimeSearchHandlers() {
    connect(go_pic, &shell::SkinImage::clicked, this, shell::guarded([this] { go_picClick(go_pic); }));
}

namespace {

shell::TimeSearch::Roads timeSearchRoads(const shell::ViewerFamily& family) {
    return {.jpeg = family.timeSearch, .mpeg4 = family.timeSearchMpeg4};
}

}  // namespace

shell::TimeSearch::Site TMarlet::timeSearchSite() {
    return {.tool = NoxTool,
            .source = Source,
            .recording = Position.Recording,
            .mpeg4 = Mpeg4,
            .roads = [this] { return timeSearchRoads(recordingFamily()); },
            .fileRoads = [](const TVodFileRow& file) { return timeSearchRoads(fileFamily(file)); },
            .pickedMoment = [this] {
                FocusPicker(dtpDate);
                FocusPicker(dtpTime);
                return std::pair(dtpDate->date(), dtpTime->time());
            },
            .markRow = [this](bool fileList,
                              int32_t listPosition) { shell::selectRow(fileList ? lstvwRec : ActiveDiskList(), listPosition); },
            .selectMarkedRow = [this](bool fileList) {
                if (fileList) {
                    selectFileRow(shell::Draw::Yes);
                } else {
                    selectDiskRow(shell::Draw::Yes);
                }
            },
            .continueEntry = [this] { Fetch.continueEntry(); },
            .playEnabled = [this] { return btnPlay->isEnabled(); },
            .transport = [this]() -> shell::Transport& { return transport(); },
            .positionMinimum = [this] { return tbPicSel->minimum(); },
            .setPosition = [this](int position) { tbPicSel->setValue(position); }};
}

void TMarlet::btnFileSearchClick(QObject*) {
    if (timeSearch_.run() == shell::TimeSearch::Outcome::NoMatch) tellNoMatch();
}

shell::TimeSearch::Outcome TMarlet::searchPickedMoment() { return timeSearch_.run(); }

void TMarlet::tellNoMatch() {
    if (Source.ShowNotFound == 0) return;
    ui::showQuillonBox(shell::messageText(shell::MessageText::NoMatchFound), ui::MessageIcon::Information);
}

void TMarlet::go_picClick(QObject* Sender) { btnFileSearchClick(Sender); }

// Qt would pass over a disabled picker in silence; the search must not go
// on then, since the pickers are disabled exactly where a list is not
// searched by time (the alarm records of a 5802 disk).
void TMarlet::FocusPicker(QWidget* picker) {
    if (!picker || !picker->isVisibleTo(this)) return;
    if (!picker->isEnabled()) throw ui::ClassLibraryError("Cannot focus a disabled or invisible window");
    picker->setFocus();
}

uint8_t TMarlet::SetShowNotFound(uint8_t flag) {
    Source.ShowNotFound = flag;
    return flag;
}
