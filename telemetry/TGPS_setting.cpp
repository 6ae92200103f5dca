#include "telemetry/TGPS_setting.h"

TGPS_setting* GPS_setting = nullptr;

TGPS_setting::TGPS_setting(QWidget* Owner) : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    GPS_setting = this;
    setObjectName(QStringLiteral("GPS_setting"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(325, 119);
}

TGPS_setting::~TGPS_setting() {
    if (GPS_setting == this) GPS_setting = nullptr;
}
