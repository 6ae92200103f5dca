// Hands the key presses of a recording list to a handler before the list
// sees them; a key the handler takes does not reach the list, so the list
// does not move its selection a second time.
#pragma once

#include <QObject>

#include <functional>

namespace shell {

class ListKeyFilter : public QObject {
public:
    // handler: the key's Qt code, and whether the press is a held key's
    // repeat; true when it took the key.
    ListKeyFilter(QObject* parent, std::function<bool(QObject* list, int key, bool repeat)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Release {
        int key = 0;
        quint64 timestamp = 0;
    };

    std::function<bool(QObject*, int, bool)> handler_;
    Release lastRelease_;  // the last key let go, and when
};

}  // namespace shell
