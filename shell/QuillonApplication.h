// The application object: the last exception boundary of the event loop, the
// checks that must all agree before the program may end, the steps that run
// once it will, and the end that a termination signal asks for.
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

    // A step that runs once the end is decided, before anything closes: at
    // a request to end without asking, or once every check has agreed.
    // Each runs once, in the order added.
    void addEndStep(std::function<void()> step);

    // SIGTERM, SIGINT and SIGHUP end the program without asking: the session
    // is going away. Open message boxes are closed as cancelled, then
    // closeMainForm runs and the event loop ends. A signal that comes before
    // the loop runs (a box of the start-up scan) is kept for run().
    void endOnTerminationSignals(std::function<void()> closeMainForm);

    // Ends the program as a termination signal does, without asking.
    void endWithoutAsking();

    // True once a termination signal has come; long work may stop early on it.
    bool endRequested() const { return endRequested_; }

    // The event loop; when an end was requested before it, the main form is
    // closed and the loop is not entered.
    int run();

private:
    void beginEnd();
    void endAfterSignal();

    std::vector<std::function<bool()>> terminationChecks_;
    std::vector<std::function<void()>> endSteps_;
    bool endBegun_ = false;
    std::function<void()> closeMainForm_;
    bool endRequested_ = false;
    bool loopRunning_ = false;
};

}  // namespace shell
