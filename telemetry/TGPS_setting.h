// The GPS settings form "Settings": switches the NMEA output on or off,
// names its port and line settings, and sets the unit of the shown speed.
// One instance is created at start-up, never shown, and reopens the saved
// port; the settings button shows a new one modally for each use.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace telemetry {
class NmeaOutput;

// What the form reads and writes of the main form.
struct GpsSettingTargets {
    int32_t& GpsState;
    int32_t& SpeedInMph;
    int32_t& GpsComPort;
    int32_t& GpsBaudRate;
    NmeaOutput& output;
    // Hides the main window's speed and position labels.
    std::function<void()> hideGpsLabels;
};

}  // namespace telemetry

class TGPS_setting : public QDialog {
    Q_OBJECT
public:
    TGPS_setting(QWidget* Owner, telemetry::GpsSettingTargets targets);
    ~TGPS_setting() override;

    QGroupBox* RadioGroup1;
    QComboBox* ComPort;
    QComboBox* BaudRate;
    QLabel* LabSetCommState;
    QRadioButton* rbGPS_ON;
    QRadioButton* rbGPS_OFF;
    QPushButton* setting_OK;
    QPushButton* setting_Cannel;
    QComboBox* SpeedUnit;

    void FormCreate(QObject* Sender);
    void setting_OKClick(QObject* Sender);
    void setting_CannelClick(QObject* Sender);
    void rbGPS_ONClick(QObject* Sender);
    void rbGPS_OFFClick(QObject* Sender);
    void SpeedUnitChange(QObject* Sender);

    // The pause between the steps of the countdown after OK (tests shorten it).
    void setCountdownStepMs(int ms);

private:
    void createControls();
    void bindHandlers();
    void enablePortChoice(bool enabled);
    void openChosenPort();
    void countDown();

    telemetry::GpsSettingTargets targets_;
    QTimer* countdown_;
    int countdownLeft_ = 0;
};

// The form variable: the start-up instance; null outside its lifetime.
extern TGPS_setting* GPS_setting;
