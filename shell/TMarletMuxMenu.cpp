// The multiplexer menu over the picture: which outside multiplexer recorded
// the pictures. Choosing an entry sets MuxType and selects the current row
// again, which sets the channel buttons up for the type and draws the
// pictures through the multiplexed view. The row selections decide whether
// the submenu can be seen.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QRadioButton>
#include <QTreeView>

#include <algorithm>

#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/SkinImage.h"

// Builds one checkable action per menu entry, in an exclusive group owned by the Muxtiplexer menu.
// muxEntryActions_ keeps the actions in the same order as muxMenuEntries(), which muxEntryAction
// depends on.
void TMarlet::createMuxMenuEntries() {
    auto* group = new QActionGroup(Muxtiplexer);
    group->setExclusive(true);
    for (const shell::MuxMenuEntry& entry : shell::muxMenuEntries()) {
        QAction* action = Muxtiplexer->addAction(QString::fromLatin1(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                shell::guarded([this, &entry, action] { MuxEntryClick(entry, action); }));
        muxEntryActions_.push_back(action);
    }
    // muxMenuEntries() must not be empty here, because front() is read to check the first entry.
    muxEntryActions_.front()->setChecked(true);
    connect(MuxPopMenu, &shell::SkinImage::mouseDown, this, [this](Qt::MouseButton button, QPoint at) {
        shell::guardHandler([&] { MuxPopMenuMouseDown(MuxPopMenu, button, at.x(), at.y()); });
    });
}

// Matches by address, not by value. Only an entry taken from muxMenuEntries() itself finds its
// action; a copy of an entry yields nullptr.
QAction* TMarlet::muxEntryAction(const shell::MuxMenuEntry& entry) const {
    const auto entries = shell::muxMenuEntries();
    for (size_t i = 0; i < entries.size() && i < muxEntryActions_.size(); ++i) {
        if (&entries[i] == &entry) return muxEntryActions_[i];
    }
    return nullptr;
}

// The action is checked here as well, so entries reached through OffClick or runMuxHandler show as
// chosen. The current row is then selected again in whichever mode is on.
void TMarlet::MuxEntryClick(const shell::MuxMenuEntry& entry, QObject*) {
    View.MuxType = uint32_t(entry.muxType);
    if (QAction* action = muxEntryAction(entry)) action->setChecked(true);
    if (FileMode->isChecked()) {
        selectFileRow(shell::Draw::Yes);
    } else {
        selectDiskRow(shell::Draw::Yes);
    }
}

void TMarlet::OffClick(QObject* Sender) { MuxEntryClick(shell::muxMenuEntries().front(), Sender); }

// Looks the entry up by its handler name. Returns false, and changes nothing, when no entry has
// that name.
bool TMarlet::runMuxHandler(std::string_view handler, QObject* Sender) {
    const auto entries = shell::muxMenuEntries();
    const auto entry = std::ranges::find(entries, handler, &shell::MuxMenuEntry::handler);
    if (entry == entries.end()) return false;
    MuxEntryClick(*entry, Sender);
    return true;
}

// Unlike OffClick, this sets MuxType to 0 directly and checks the first action without selecting
// the row again, so nothing is redrawn.
void TMarlet::resetMultiplexer() {
    View.MuxType = 0;
    muxEntryActions_.front()->setChecked(true);
}

// MuxOffered is always recorded. The submenu's visibility changes only when setUpMenu is true.
void TMarlet::offerMultiplexer(bool offered, bool setUpMenu) {
    View.MuxOffered = offered;
    if (setUpMenu) Muxtiplexer->menuAction()->setVisible(offered);
}

// Only the right button opens the menu. No popup appears when none of MuxMenu's actions are
// visible, and the popup opens at the click point mapped to screen coordinates.
void TMarlet::MuxPopMenuMouseDown(QObject*, Qt::MouseButton Button, int X, int Y) {
    if (Button != Qt::RightButton) return;
    const QList<QAction*> items = MuxMenu->actions();
    if (std::none_of(items.begin(), items.end(), [](const QAction* item) { return item->isVisible(); })) return;
    MuxMenu->popup(MuxPopMenu->mapToGlobal(QPoint(X, Y)));
}
