/*
 * Adapts the main form to the automation interface. Each override reads one of the form's controls
 * or state fields, sets a picker, or calls one of the form's own methods, so automation moves the
 * form through the same code its controls reach. Click handlers get a null sender. The time
 * searches' results pass through outcomeOf. Only a reference to the form is held, so the form must
 * outlive this object.
 */
#include "shell/MarletAutomationViewer.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/export/TExport.h"

namespace shell {

QString MarletAutomationViewer::statusText() const { return form_.lblStatus->text(); }
QString MarletAutomationViewer::pictureTimeText() const { return form_.lblPicTime->text(); }
QString MarletAutomationViewer::videoStandardText() const { return form_.ntsc_or_pal->text(); }

bool MarletAutomationViewer::playing() const { return form_.tmrPlay->isActive(); }
bool MarletAutomationViewer::playEnabled() const { return form_.btnPlay->isEnabled(); }
bool MarletAutomationViewer::stopEnabled() const { return form_.btnStop->isEnabled(); }
// Both presses call the form's mouse-up handlers with a null sender; neither checks playEnabled or
// stopEnabled first.
void MarletAutomationViewer::pressPlay() { form_.btnPlayMouseUp(nullptr); }
void MarletAutomationViewer::pressStop() { form_.btnStopMouseUp(nullptr); }

void MarletAutomationViewer::rescan() { form_.InitView(); }

void MarletAutomationViewer::setSearchDate(const QDate& date) { form_.dtpDate->setDate(date); }
void MarletAutomationViewer::setSearchTime(const QTime& time) { form_.dtpTime->setTime(time); }
namespace {

// Placed becomes Found and NoMatch stays NoMatch; NotSearched, and any value outside the three
// named cases, gives NotSearched.
automation::AutomationViewer::SearchOutcome outcomeOf(TimeSearch::Outcome outcome) {
    using SearchOutcome = automation::AutomationViewer::SearchOutcome;
    switch (outcome) {
        case TimeSearch::Outcome::Placed:
            return SearchOutcome::Found;
        case TimeSearch::Outcome::NoMatch:
            return SearchOutcome::NoMatch;
        case TimeSearch::Outcome::NotSearched:
            break;
    }
    return SearchOutcome::NotSearched;
}

}  // namespace

automation::AutomationViewer::SearchOutcome MarletAutomationViewer::searchByTime() {
    return outcomeOf(form_.searchPickedMoment());
}

// The folder search is handed its folder and moment as arguments instead of taking them through
// setSearchDate and setSearchTime.
automation::AutomationViewer::SearchOutcome MarletAutomationViewer::searchFolder(const QString& folder,
                                                                                 const QDate& date, const QTime& time) {
    return outcomeOf(form_.searchFolderForMoment(folder, date, time));
}
void MarletAutomationViewer::tellNotFound() { form_.tellNoMatch(); }
// The form keeps this flag and ListPanelShrunk as integers: any non-zero value reads as on, and
// setShowNotFound writes exactly 1 or 0.
bool MarletAutomationViewer::showNotFound() const { return form_.Source.ShowNotFound != 0; }
void MarletAutomationViewer::setShowNotFound(bool on) { form_.SetShowNotFound(on ? 1 : 0); }

bool MarletAutomationViewer::listPanelShrunk() const { return form_.Window.ListPanelShrunk != 0; }
void MarletAutomationViewer::toggleListPanel() { form_.closeListClick(nullptr); }

void MarletAutomationViewer::openFolder(const QString& folder) { form_.setFolder(folder); }

// Checking File Mode runs its click, as the operator's click on it does.
void MarletAutomationViewer::chooseFileMode() { form_.FileMode->setChecked(true); }

// A new window flag hides the window; one that showed shows again.
void MarletAutomationViewer::setStayOnTop(bool on) {
    // Read before the flag changes, because changing a window flag hides the widget, and isVisible
    // would then report false.
    const bool shown = form_.isVisible();
    form_.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) form_.show();
}

uint32_t MarletAutomationViewer::statusCode() const { return form_.GetStatusCode(); }

// The export dialog reads the main form's disk and selection for its
// previews while it is open, so nothing may rescan or reselect under it.
bool MarletAutomationViewer::exportInProgress() const { return form_.findChild<TExport*>() != nullptr; }

}  // namespace shell
