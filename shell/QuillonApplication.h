// The application object: the last exception boundary of the event loop, and
// the checks that must all agree before the program may end.
#pragma once

#include <QApplication>

#include <functional>
#include <vector>

namespace shell {

class QuillonApplication : public QApplication {
    Q_OBJECT
public:
    QuillonApplication(int& argc, char** argv);

    // An error that escapes a handler is shown in a box titled "Quillon";
    // the event loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;

    // A check returns false to keep the program running.
    void addTerminationCheck(std::function<bool()> check);

    // Ends the event loop when every check agrees; false when one refused.
    bool requestEnd();

private:
    std::vector<std::function<bool()>> terminationChecks_;
};

}  // namespace shell
