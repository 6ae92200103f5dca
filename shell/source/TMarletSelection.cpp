// The row selections of the recording lists, as far as the lists and the
// mode switches rely on them: the chosen row becomes the current entry, is
// shown selected, and the play controls take their stopped state.
#include <QLabel>
#include <QTreeView>

#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/source/ListRows.h"

// The list's selected row, or, when none is or the play timer moved on,
// row CurEntry.
void TMarlet::takeRow(QTreeView* list) {
    if (shell::rowCountOf(list) == 0) return;
    const int selected = shell::selectedRow(list);
    if (selected >= 0 && Source.ContinuousPlay != 1) {
        Source.CurEntry = selected;
    } else {
        shell::selectRow(list, Source.CurEntry);
        Source.ContinuousPlay = 0;
    }
    lblStatus->setText(QStringLiteral("STOP"));
    ShowStoppedState();
    // A recording shown without a multiplexer can be exported as it is.
    btnExport->loadFace(shell::SkinFace::Export);
    btnExport->setEnabled(true);
    btnExport->show();
    exportHint->hide();
}

void TMarlet::NVRlstvwRecClick(QObject*) {
    if (Source.CurDisk == -1) return;
    takeRow(ActiveDiskList());
}

void TMarlet::lstvwRecFileClick(QObject*) { takeRow(lstvwRec); }
