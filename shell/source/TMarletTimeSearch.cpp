// The time search on the main form: the time-search image runs it, the
// pickers take the focus for it, and the automation object says whether it
// may report that nothing was found.
#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"
#include "ui/ClassLibraryError.h"

void TMarlet::bindTimeSearchHandlers() {
    connect(go_pic, &shell::SkinImage::clicked, this, shell::guarded([this] { go_picClick(go_pic); }));
}

void TMarlet::btnFileSearchClick(QObject*) { timeSearch_.run(); }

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
