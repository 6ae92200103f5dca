// A key held down on a widget, as X delivers it: the press, then repeats
// that each come as a release and a press of the same moment, then the
// release. The toolkit marks the repeats as such only when it finds the
// press queued behind the release, which a busy window misses; `marked`
// chooses which of the two the test sends. Five repeats follow the press,
// so that a key that acted on every press would end where it began.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace shell_test {

inline void holdKey(QWidget* target, Qt::Key key, bool marked) {
    const auto send = [target, key](QEvent::Type type, quint64 moment, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        event.setTimestamp(moment);
        QCoreApplication::sendEvent(target, &event);
    };
    constexpr quint64 kPressed = 5000;
    constexpr quint64 kFirstRepeatMs = 660;
    constexpr quint64 kRepeatMs = 40;
    send(QEvent::KeyPress, kPressed, false);
    for (int repeat = 0; repeat < 5; ++repeat) {
        const quint64 moment = kPressed + kFirstRepeatMs + repeat * kRepeatMs;
        send(QEvent::KeyRelease, moment, marked);
        send(QEvent::KeyPress, moment, marked);
    }
    send(QEvent::KeyRelease, kPressed + 900, false);
}

}  // namespace shell_test
