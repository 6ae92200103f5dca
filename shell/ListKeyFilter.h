// Hands the key presses of a recording list to a handler before the list
// sees them; a key the handler takes does not reach the list, so the list
// does not move its selection a second time.
#pragma once

#include <QObject>

#include <functional>

namespace shell {

class ListKeyFilter : public QObject {
public:
    // handler: the key's Qt code; true when it took the key.
    ListKeyFilter(QObject* parent, std::function<bool(QObject* list, int key)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QObject*, int)> handler_;
};

}  // namespace shell
