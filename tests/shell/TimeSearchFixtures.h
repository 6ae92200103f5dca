// What the time search tests share: the recordings they write, the moments
// as the pickers, the automation's clients and the view's label give them,
// and the automation object over the form.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

#include "automation/AutomationModule.h"
#include "automation/TQRT_AIImpl.h"
#include "shell/MarletAutomationViewer.h"
#include "storage/records/RecTime.h"
#include "tools/mediawriter/Recording.h"

namespace shell_test {

// Nine pictures a second apart from the hour on 7 March 2006, three to a
// block with the audio part as item 0: four items, so a position lands on
// exactly the picture placed.
// TRecTime fields: Year, Day, Month, Minute, Hour, type byte, Second.
inline mediawriter::Recording nineSecondRecording(uint8_t hour) {
    mediawriter::Recording r;
    r.type = mediawriter::RecordingType::Manual;
    r.start = {2006, 7, 3, 0, hour, 0, 0};
    r.pictures = 9;
    r.picturesPerBlock = 3;
    r.fps = 1;
    r.audio = true;
    return r;
}

// Twenty-seven pictures a second apart, nine to a wide block after its audio record.
inline mediawriter::Recording wideRecording(uint8_t hour) {
    mediawriter::Recording r = nineSecondRecording(hour);
    r.pictures = 27;
    r.picturesPerBlock = 9;
    r.width = 360;
    r.height = 288;
    return r;
}

inline QDateTime momentOf(const TRecTime& t) {
    return QDateTime(QDate(t.Year, t.Month, t.Day), QTime(t.Hour, t.Minute, t.Second));
}

inline QDateTime momentOf(const TRecTime2000& t) {
    return QDateTime(QDate(2000 + t.Year, t.Month, t.Day), QTime(t.Hour, t.Minute, t.Second));
}

// The moment as the automation's clients write it, month first.
inline QString clientText(const QDateTime& moment) { return moment.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")); }

// The picture's time as the view labels it, on a PAL recording (day first).
inline QString shownTimeText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
}

// The automation object over the form, as the program serves it on the bus.
struct AutomationOver {
    explicit AutomationOver(TMarlet& m) : viewer(m) {}
    shell::MarletAutomationViewer viewer;
    automation::AutomationModule module{automation::parseSwitches({}), [] {}};
    automation::TQRT_AIImpl object{module, viewer};
};

}  // namespace shell_test
