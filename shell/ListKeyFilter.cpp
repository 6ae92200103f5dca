#include "shell/ListKeyFilter.h"

#include <QKeyEvent>

namespace shell {

ListKeyFilter::ListKeyFilter(QObject* parent, std::function<bool(QObject* list, int key, bool repeat)> handler)
    : QObject(parent), handler_(std::move(handler)) {}

// A held key repeats as a release and a press of the same moment. The
// toolkit marks such a press as a repeat only when it finds the press
// already waiting behind the release, which a busy window misses; the
// moment they share tells it always.
bool ListKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* release = static_cast<QKeyEvent*>(event);
        lastRelease_ = {release->key(), release->timestamp()};
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    const bool repeat = press->isAutoRepeat() ||
                        (press->timestamp() != 0 && lastRelease_.key == press->key() &&
                         lastRelease_.timestamp == press->timestamp());
    return handler_(watched, press->key(), repeat);
}

}  // namespace shell
