#include "telemetry/TTVehicleStatusForm.h"

TTVehicleStatusForm* TVehicleStatusForm = nullptr;

TTVehicleStatusForm::TTVehicleStatusForm(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    TVehicleStatusForm = this;
    setObjectName(QStringLiteral("TVehicleStatusForm"));
    setWindowTitle(QStringLiteral("Vehicle Status"));
    setFixedSize(568, 94);
}

TTVehicleStatusForm::~TTVehicleStatusForm() {
    if (TVehicleStatusForm == this) TVehicleStatusForm = nullptr;
}
