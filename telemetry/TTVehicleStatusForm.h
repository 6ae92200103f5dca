// The "Vehicle Status" window: created once at start-up and hidden until a
// picture carries a vehicle record; each record shows and fills it, "X"
// hides it until the next.
#pragma once

#include <QWidget>

class CVehicleRecordDataObj;
class QLabel;
class QPushButton;

class TTVehicleStatusForm : public QWidget {
    Q_OBJECT
public:
    explicit TTVehicleStatusForm(QWidget* Owner = nullptr);
    ~TTVehicleStatusForm() override;

    // The lamps, each a pair: the picture without "_off" shows the signal on.
    QLabel* car_door1;
    QLabel* car_door1_off;
    QLabel* car_door2_off;
    QLabel* car_door2;
    QLabel* car_right;
    QLabel* car_right_off;
    QLabel* car_left_off;
    QLabel* car_left;
    QLabel* car_fullbeam;
    QLabel* car_fullbeam_off;
    QLabel* car_headlight_dip_off;
    QLabel* car_headlight_dip;
    QLabel* car_started;
    QLabel* car_started_off;
    QLabel* car_brake_off;
    QLabel* car_brake;
    QLabel* labVelocity;
    QLabel* Label1;  // the speed unit
    QLabel* labVehicleId;
    QLabel* labDriverId;
    QLabel* labDatetime;
    QLabel* labLongitude;
    QLabel* labLatitude;
    QPushButton* Button1;  // "X"
    QLabel* Label2;        // "RPM"
    QLabel* labRPM;
    QLabel* Image1;  // the background

    // Shows the window and fills it; speeds in MPH when speedInMph is set.
    void ShowVehicleRecord(const CVehicleRecordDataObj& record, bool speedInMph);
    void SetIconPair(bool value, QLabel* on, QLabel* off);
    // Sets the caption only when the text differs from it.
    void SetLabelText(QLabel* label, const QString& text);
    void PlaceIcon(QLabel* image, int left, bool visible, int top);
    void ResetVehicleForm();
    void Button1Click(QObject* Sender);

private:
    void createControls();
};

// The form variable; null outside the start-up instance's lifetime.
extern TTVehicleStatusForm* TVehicleStatusForm;
