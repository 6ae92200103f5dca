// The real boxes are QMessageBox dialogs; the GUI thread shows them and other
// threads wait for the answer through a blocking queued call. The boxes on
// the screen are kept in a list, so that an end of the program can close them.
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace ui {
namespace {

// When set, this handler answers every box instead of the screen. It is exchanged atomically, so
// any thread may install it or read it.
std::atomic<MessageBoxHandler*> installedHandler{nullptr};
// closeMessageBoxesForEnd sets this and nothing here clears it. From then on, every box returns
// the answer from answerForEnd without being shown.
std::atomic<bool> ending{false};
// Boxes asked for and not yet answered, of every thread.
std::atomic<int> boxesWaiting{0};

// Counts a request for the whole of showMessage, including the time a handler or the GUI thread
// takes to answer, so messageBoxOpen stays true meanwhile.
class WaitingBox {
public:
    WaitingBox() { ++boxesWaiting; }
    ~WaitingBox() { --boxesWaiting; }
    WaitingBox(const WaitingBox&) = delete;
    WaitingBox& operator=(const WaitingBox&) = delete;
};
// The boxes on the screen, innermost last; touched on the GUI thread only.
std::vector<QMessageBox*> openBoxes;

// Gives Cancel when the box offers it, otherwise the default button. For example, Yes|No with
// default No answers No.
MessageButton answerForEnd(const MessageRequest& request) {
    return (request.buttons & Cancel) ? Cancel : request.defaultButton;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Critical: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair {
    MessageButton ours;
    QMessageBox::StandardButton qt;
};
// Used both for adding buttons and for turning the pressed button back into ours. A button that is
// not in this table is never added and never returned.
constexpr ButtonPair kButtons[] = {
    {Ok, QMessageBox::Ok}, {Cancel, QMessageBox::Cancel}, {Yes, QMessageBox::Yes}, {No, QMessageBox::No}};

// Runs on the GUI thread only, because openBoxes is read and changed here without a lock.
MessageButton showOnGuiThread(const MessageRequest& request) {
    if (ending) return answerForEnd(request);
    QMessageBox box(qtIcon(request.icon), request.title, request.text);
    for (const ButtonPair& pair : kButtons) {
        if (request.buttons & pair.ours) box.addButton(pair.qt);
    }
    for (const ButtonPair& pair : kButtons) {
        if (pair.ours != request.defaultButton) continue;
        box.setDefaultButton(pair.qt);
        // Escape presses the default button as well, so dismissing the box gives the default
        // answer.
        box.setEscapeButton(pair.qt);
    }
    // The box is listed only while exec runs, so closeMessageBoxesForEnd can reject it. The
    // pointer is removed before this stack object is destroyed.
    openBoxes.push_back(&box);
    box.exec();
    openBoxes.erase(std::find(openBoxes.begin(), openBoxes.end(), &box));
    // A box closed for the end gives the end answer, whatever button it reports as clicked.
    if (ending) return answerForEnd(request);
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const ButtonPair& pair : kButtons) {
        if (pair.qt == pressed) return pair.ours;
    }
    return request.defaultButton;
}

}  // namespace

MessageBoxHandler* setMessageBoxHandler(MessageBoxHandler* handler) {
    return installedHandler.exchange(handler);
}

// Must be called on the GUI thread, since openBoxes is only touched there. Setting ending first
// makes each rejected box, and any later request, return the answer from answerForEnd.
void closeMessageBoxesForEnd() {
    ending = true;
    for (QMessageBox* box : openBoxes) box->done(QDialog::Rejected);
}

bool messageBoxOpen() { return boxesWaiting > 0; }

// Each request is answered by the first of these that applies: an installed handler, stderr when
// there is no widget application, a box shown directly on the GUI thread, or a blocking queued
// call to the GUI thread.
MessageButton showMessage(const MessageRequest& request) {
    const WaitingBox waiting;
    if (MessageBoxHandler* handler = installedHandler.load()) return handler->answer(request);
    QCoreApplication* app = QCoreApplication::instance();
    // A plain QCoreApplication cannot show widgets, so the text goes to stderr and the default
    // button is the answer.
    if (!qobject_cast<QApplication*>(app)) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title), qUtf8Printable(request.text));
        return request.defaultButton;
    }
    // A blocking queued call from the GUI thread itself would deadlock, so that thread shows the
    // box directly.
    if (QThread::currentThread() == app->thread()) return showOnGuiThread(request);
    MessageButton answer = request.defaultButton;
    // The calling thread waits until the GUI thread has run the lambda, so the captured references
    // to answer and request are still alive while it runs.
    QMetaObject::invokeMethod(
        app, [&] { answer = showOnGuiThread(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

void showQuillonBox(const QString& text, MessageIcon icon) {
    showMessage({QStringLiteral("Quillon"), text, icon, Ok, Ok});
}

MessageButton askQuillonBox(const QString& text, MessageIcon icon, MessageButtons buttons,
                            MessageButton defaultButton) {
    return showMessage({QStringLiteral("Quillon"), text, icon, buttons, defaultButton});
}

void showPlainMessage(const QString& text) {
    showMessage({QStringLiteral("Quillon"), text, MessageIcon::None, Ok, Ok});
}

MessageButton showMessageDialog(const QString& text, MessageIcon kind, MessageButtons buttons) {
    QString title;
    switch (kind) {
        case MessageIcon::Information: title = QStringLiteral("Information"); break;
        case MessageIcon::Warning: title = QStringLiteral("Warning"); break;
        case MessageIcon::Critical: title = QStringLiteral("Error"); break;
        case MessageIcon::Question: title = QStringLiteral("Confirm"); break;
        case MessageIcon::None: title = QStringLiteral("Quillon"); break;
    }
    // Yes becomes the default whenever it is offered; otherwise the default is Ok, even when Ok is
    // not among the buttons.
    MessageButton defaultButton = (buttons & Yes) ? Yes : Ok;
    return showMessage({title, text, kind, buttons, defaultButton});
}

}  // namespace ui
