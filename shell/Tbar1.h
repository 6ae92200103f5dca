// The progress form "Loading entry list": created at start-up after the
// main form and kept, never shown, until the program ends.
#pragma once

#include <QWidget>

class QProgressBar;

class Tbar1 : public QWidget {
    Q_OBJECT
public:
    explicit Tbar1(QWidget* Owner = nullptr);
    ~Tbar1() override;

    QProgressBar* ProgressBar1 = nullptr;
};

extern Tbar1* bar1;
