// The form's side of the row selections: the list handlers and the two
// selection calls every other concern makes, handed to the row selection
// (shell::RowSelection). The list handlers select with drawing when they have
// a sender.
#include "shell/TMarlet.h"
#include "shell/source/RowSelection.h"

using shell::Draw;

void TMarlet::NVRlstvwRecClick(QObject* Sender) { selectDiskRow(Sender ? Draw::Yes : Draw::No); }
void TMarlet::lstvwRecFileClick(QObject* Sender) { selectFileRow(Sender ? Draw::Yes : Draw::No); }

void TMarlet::selectDiskRow(Draw draw) {
    if (selection_->enterDiskRow()) diskFamily().disk->selectEntry(*selection_, Fetch, draw);
}
void TMarlet::selectFileRow(Draw draw) { selection_->selectFileRow(draw); }
