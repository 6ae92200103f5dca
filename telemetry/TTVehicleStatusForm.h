// The "Vehicle Status" window: created once at start-up and hidden until a
// picture carries a vehicle record.
#pragma once

#include <QWidget>

class TTVehicleStatusForm : public QWidget {
    Q_OBJECT
public:
    explicit TTVehicleStatusForm(QWidget* Owner = nullptr);
    ~TTVehicleStatusForm() override;
};

extern TTVehicleStatusForm* TVehicleStatusForm;
