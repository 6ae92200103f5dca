#include "shell/ListKeyFilter.h"

#include <QKeyEvent>

namespace shell {

ListKeyFilter::ListKeyFilter(QObject* parent, std::function<bool(QObject* list, int key)> handler)
    : QObject(parent), handler_(std::move(handler)) {}

bool ListKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    return handler_(watched, static_cast<QKeyEvent*>(event)->key());
}

}  // namespace shell
