/*
 * A tool dialog for the GPS output: on or off, port, rate and speed unit. Construction builds the
 * controls, binds their handlers, then loads the stored choices from GpsSettingTargets and opens
 * the port when the output is on. OK opens or closes the port through NmeaOutput, writes the
 * choices back and shows the result, then accepts after a short countdown. The speed unit is
 * written back as soon as the user picks it.
 */
#include "telemetry/TGPS_setting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "telemetry/NmeaOutput.h"

// Set by the first dialog constructed and cleared only when that one is destroyed; later dialogs
// do not replace it.
TGPS_setting* GPS_setting = nullptr;

namespace {

// Com1 to Com99 are listed; the combo is editable, so other names can be typed.
constexpr int kPortCount = 99;
// OK closes the dialog three ticks after it is pressed: 3 × 500 ms = 1.5 s.
constexpr int kCountdownSteps = 3;
constexpr int kCountdownStepMs = 500;
// Order matters: GpsBaudRate stores an index into this list, so 2 means "4800,n,8,1".
const char* const kRateTexts[] = {"19200,n,8,1", "9600,n,8,1", "4800,n,8,1", "2400,n,8,1", "1200,n,8,1"};

template <class Control>
Control* named(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// The item whose text the combo shows, typed or chosen; -1 when none matches.
int32_t chosenIndex(const QComboBox* combo) { return combo->findText(combo->currentText(), Qt::MatchFixedString); }

}  // namespace

TGPS_setting::TGPS_setting(QWidget* Owner, telemetry::GpsSettingTargets targets)
    : QDialog(Owner, Qt::Tool | Qt::WindowStaysOnTopHint), targets_(std::move(targets)), countdown_(new QTimer(this)) {
    // Only the first dialog becomes the global; the destructor clears it only for that one.
    if (GPS_setting == nullptr) GPS_setting = this;
    setObjectName(QStringLiteral("GPS_setting"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(325, 119);
    countdown_->setInterval(kCountdownStepMs);
    createControls();
    bindHandlers();
    // Runs last, since it needs the controls and the bound handlers.
    FormCreate(this);
}

TGPS_setting::~TGPS_setting() {
    if (GPS_setting == this) GPS_setting = nullptr;
}

void TGPS_setting::createControls() {
    RadioGroup1 = named(new QGroupBox(QStringLiteral("GPS output"), this), "RadioGroup1", QRect(6, 2, 313, 60));
    ComPort = named(new QComboBox(this), "ComPort", QRect(76, 24, 82, 24));
    ComPort->setEditable(true);
    for (int n = 1; n <= kPortCount; ++n) ComPort->addItem(QStringLiteral("Com%1").arg(n));
    BaudRate = named(new QComboBox(this), "BaudRate", QRect(166, 24, 144, 24));
    BaudRate->setEditable(true);
    for (const char* rate : kRateTexts) BaudRate->addItem(QString::fromLatin1(rate));
    // The port and rate choices stay disabled until ON is chosen.
    enablePortChoice(false);
    rbGPS_ON = named(new QRadioButton(QStringLiteral("ON"), this), "rbGPS_ON", QRect(16, 18, 54, 20));
    rbGPS_OFF = named(new QRadioButton(QStringLiteral("OFF"), this), "rbGPS_OFF", QRect(16, 38, 54, 20));
    LabSetCommState = named(new QLabel(this), "LabSetCommState", QRect(8, 66, 214, 20));
    SpeedUnit = named(new QComboBox(this), "SpeedUnit", QRect(230, 64, 88, 24));
    SpeedUnit->addItems({QStringLiteral("Km/H"), QStringLiteral("MPH")});
    setting_OK = named(new QPushButton(QStringLiteral("Ok"), this), "setting_OK", QRect(148, 90, 82, 24));
    setting_Cannel = named(new QPushButton(QStringLiteral("Cancel"), this), "setting_Cannel", QRect(236, 90, 82, 24));
}

void TGPS_setting::bindHandlers() {
    connect(setting_OK, &QPushButton::clicked, this, [this] { setting_OKClick(setting_OK); });
    connect(setting_Cannel, &QPushButton::clicked, this, [this] { setting_CannelClick(setting_Cannel); });
    connect(rbGPS_ON, &QRadioButton::clicked, this, [this] { rbGPS_ONClick(rbGPS_ON); });
    connect(rbGPS_OFF, &QRadioButton::clicked, this, [this] { rbGPS_OFFClick(rbGPS_OFF); });
    // activated fires only on a user choice, so FormCreate's setCurrentIndex writes nothing back.
    connect(SpeedUnit, &QComboBox::activated, this, [this] { SpeedUnitChange(SpeedUnit); });
    connect(countdown_, &QTimer::timeout, this, &TGPS_setting::countDown);
}

// Changes the tick length, and with it how long OK waits before closing.
void TGPS_setting::setCountdownStepMs(int ms) { countdown_->setInterval(ms); }

void TGPS_setting::enablePortChoice(bool enabled) {
    ComPort->setEnabled(enabled);
    BaudRate->setEnabled(enabled);
}

// Uses the combos' current texts, which may be typed. The result is not checked here; callers read
// GpsPort afterwards.
void TGPS_setting::openChosenPort() { targets_.output.open(ComPort->currentText(), BaudRate->currentText()); }

void TGPS_setting::FormCreate(QObject*) {
    ComPort->setCurrentIndex(targets_.GpsComPort);
    BaudRate->setCurrentIndex(targets_.GpsBaudRate);
    // 1 means MPH, matching the combo's item order of Km/H then MPH.
    const bool mph = targets_.SpeedInMph == 1;
    SpeedUnit->setCurrentIndex(mph ? 1 : 0);
    const bool on = targets_.GpsState == 1;
    (on ? rbGPS_ON : rbGPS_OFF)->setChecked(true);
    enablePortChoice(on);
    if (on) openChosenPort();
}

void TGPS_setting::setting_OKClick(QObject*) {
    if (rbGPS_ON->isChecked()) {
        openChosenPort();
        LabSetCommState->setText(
            targets_.output.GpsPort() == telemetry::GpsPortState::Open
                ? QStringLiteral("GPS : On ( %1 - %2 )").arg(ComPort->currentText(), BaudRate->currentText())
                : QStringLiteral("GPS : fail"));
        targets_.GpsState = 1;
        // MatchFixedString ignores case, so a typed "com5" stores 4; a typed "Com120" matches no
        // item and stores -1.
        targets_.GpsComPort = chosenIndex(ComPort);
        targets_.GpsBaudRate = chosenIndex(BaudRate);
    } else {
        targets_.output.close();
        targets_.GpsState = 0;
        // The callback may be empty, so it is tested before being called.
        if (targets_.hideGpsLabels) targets_.hideGpsLabels();
        LabSetCommState->setText(QStringLiteral("GPS : Off"));
    }
    // The outcome stays readable for a moment; OK cannot be pressed twice.
    setting_OK->setEnabled(false);
    // The label now shows the outcome; the button counts down from 3.
    countdownLeft_ = kCountdownSteps;
    setting_OK->setText(QStringLiteral("Ok ( %1 )").arg(countdownLeft_));
    countdown_->start();
}

void TGPS_setting::countDown() {
    // Shows 2, then 1; the third tick reaches 0, stops the timer and accepts.
    if (--countdownLeft_ > 0) {
        setting_OK->setText(QStringLiteral("Ok ( %1 )").arg(countdownLeft_));
        return;
    }
    countdown_->stop();
    accept();
}

// Cancel leaves the port as it is and keeps any speed unit already chosen.
void TGPS_setting::setting_CannelClick(QObject*) { reject(); }

void TGPS_setting::rbGPS_ONClick(QObject*) { enablePortChoice(true); }

void TGPS_setting::rbGPS_OFFClick(QObject*) { enablePortChoice(false); }

// Index 0 is Km/H and 1 is MPH; the target changes at once, not on OK.
void TGPS_setting::SpeedUnitChange(QObject*) { targets_.SpeedInMph = SpeedUnit->currentIndex(); }
