// Every message box of the program goes through this interface, so that tests
// can see each box and answer it. The real boxes are Qt message boxes shown
// on the GUI thread; a call from another thread (the export worker) waits
// there until the operator answers.
#pragma once

#include <QString>

namespace ui {

enum class MessageIcon { None, Information, Warning, Question, Critical };

// One bit per button, so that a set of buttons is their sum.
enum MessageButton : unsigned { NoButton = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
using MessageButtons = unsigned;

struct MessageRequest {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = Ok;
    MessageButton defaultButton = Ok;
};

// Shows the box and returns the button pressed. Closing a box without a
// button counts as its default button. Without a running application the
// text goes to standard error and the default button is the answer.
MessageButton showMessage(const MessageRequest& request);

// True while a box waits for its answer, on the screen or from a handler:
// work that must not run nested inside a box's wait (the automation calls)
// asks this first.
bool messageBoxOpen();

// A box titled "Quillon" with an OK button: the program's own messages, the
// texts of MessageTexts and the class-library errors caught at handler entry.
void showQuillonBox(const QString& text, MessageIcon icon = MessageIcon::None);

// A question titled "Quillon".
MessageButton askQuillonBox(const QString& text, MessageIcon icon, MessageButtons buttons,
                            MessageButton defaultButton);

// The plain message of the class library: the application title, no icon, OK.
void showPlainMessage(const QString& text);

// The class library's message dialog of a kind: titled "Information",
// "Warning", "Error" or "Confirm" by its icon.
MessageButton showMessageDialog(const QString& text, MessageIcon kind, MessageButtons buttons = Ok);

// The program is ending at a request from outside (a termination signal):
// every box on the screen is closed and answered as its Cancel button would
// answer, or its default button when it has no Cancel, and every later box is
// answered so at once without being shown. Call on the GUI thread.
void closeMessageBoxesForEnd();

// Receives the boxes in place of the screen. Tests install one; it is called
// on whatever thread asked, so it must be thread-safe.
class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual MessageButton answer(const MessageRequest& request) = 0;
};

// Installs the handler (nullptr restores the real boxes); returns the one it replaces.
MessageBoxHandler* setMessageBoxHandler(MessageBoxHandler* handler);

}  // namespace ui
