// The GPS settings form "Settings": created once at start-up, after the
// progress form, and kept for the program's life.
#pragma once

#include <QWidget>

class TGPS_setting : public QWidget {
    Q_OBJECT
public:
    explicit TGPS_setting(QWidget* Owner = nullptr);
    ~TGPS_setting() override;
};

extern TGPS_setting* GPS_setting;
