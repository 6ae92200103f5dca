// The row selections of the recording lists, as far as the lists and the
// mode switches rely on them: the chosen row becomes the current entry, is
// shown selected, and the play controls take their stopped state. Reading
// the entry's first block and picture, the display set-up and the position
// scroll bar belong to the selection proper and join here with the picture
// fetch.
#include <QLabel>
#include <QTreeView>

#include "shell/ListRows.h"
#include "shell/TMarlet.h"

namespace {

// The list's selected row, or, when none is or the play timer moved on,
// row CurEntry.
void takeRow(TMarlet& form, QTreeView* list) {
    if (shell::rowCountOf(list) == 0) return;
    const int selected = shell::selectedRow(list);
    if (selected >= 0 && form.ContinuousPlay != 1) {
        form.CurEntry = selected;
    } else {
        shell::selectRow(list, form.CurEntry);
        form.ContinuousPlay = 0;
    }
    form.lblStatus->setText(QStringLiteral("STOP"));
    form.ShowStoppedState();
}

}  // namespace

void TMarlet::NVRlstvwRecClick(QObject*) {
    if (CurDisk == -1) return;
    takeRow(*this, ActiveDiskList());
}

void TMarlet::lstvwRecFileClick(QObject*) { takeRow(*this, lstvwRec); }
