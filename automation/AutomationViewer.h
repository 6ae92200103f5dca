// What the automation object reads and drives of the viewer: the status,
// picture-time and video-standard labels, the Play and Stop buttons, the
// rescan, the date and time pickers with the time search, the list panel,
// the File Mode folder, the window's style and the status word. The object
// knows the viewer only through this; the shell implements it over the main
// form and hands it over at start-up.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>

namespace automation {

class AutomationViewer {
public:
    virtual ~AutomationViewer() = default;

    virtual QString statusText() const = 0;         // "STOP", "PLAY", "PAUSE", or "PLAY" with a speed
    virtual QString pictureTimeText() const = 0;    // the time of the picture on show
    virtual QString videoStandardText() const = 0;  // "NTSC" or "PAL"

    // Whether the play timer runs.
    virtual bool playing() const = 0;
    virtual bool playEnabled() const = 0;
    virtual bool stopEnabled() const = 0;
    // The Play/Pause toggle and the Stop button, as the mouse presses them.
    virtual void pressPlay() = 0;
    virtual void pressStop() = 0;

    // The drives scanned again and the first recording shown.
    virtual void rescan() = 0;

    virtual void setSearchDate(const QDate& date) = 0;
    virtual void setSearchTime(const QTime& time) = 0;
    enum class SearchOutcome {
        Found,
        NoMatch,     // no recording holds the moment
        NotSearched  // nothing to search: an empty list of recording files
    };
    // The time search over the list on show. It never tells the operator of
    // a miss: tellNotFound does that later.
    virtual SearchOutcome searchByTime() = 0;
    // "No match found !" for the operator, when the flag allows it.
    virtual void tellNotFound() = 0;
    virtual bool showNotFound() const = 0;
    virtual void setShowNotFound(bool on) = 0;

    virtual bool listPanelShrunk() const = 0;
    // Shrinks the list panel while it shows, restores it while it is shrunk.
    virtual void toggleListPanel() = 0;

    // The time search over the recording files of a folder, in the list File
    // Mode would show once it lists that folder, reading the files without
    // changing the view. A folder that cannot be read escapes as the class
    // library's error, as a row time that is no date does.
    virtual SearchOutcome searchFolder(const QString& folder, const QDate& date, const QTime& time) = 0;
    // The folder whose recording files File Mode lists; a folder that cannot
    // be read escapes as the class library's error.
    virtual void openFolder(const QString& folder) = 0;
    virtual void chooseFileMode() = 0;

    virtual void setStayOnTop(bool on) = 0;
    // Bit 0: the main form has been closed.
    virtual uint32_t statusCode() const = 0;
    // While the export dialog is open, nothing may change the selection under it.
    virtual bool exportInProgress() const = 0;
};

}  // namespace automation
