/*
 * Builds the vehicle status window from two tables: each lamp is a pair of picture labels, one lit
 * and one dark, at one spot, and each text label has its own place, font and design size. The
 * constructor makes the first instance the form variable, builds the controls and calls
 * ResetVehicleForm, which shows every dark picture. ShowVehicleRecord then shows the window and
 * makes exactly one picture of each pair visible. Texts pass through SetLabelText, which skips an
 * unchanged text and otherwise shrinks the font until the text fits. Button1 only hides the
 * window.
 */
#include "telemetry/TTVehicleStatusForm.h"

#include <QLabel>
#include <QPushButton>

#include "telemetry/VehicleLamps.h"
#include "telemetry/VehicleRecord.h"

// Set by the first constructed form and cleared only by that form's destructor, so a later
// instance never replaces it.
TTVehicleStatusForm* TVehicleStatusForm = nullptr;

namespace {

using telemetry::VehicleLamp;

// One picture label: a pointer-to-member naming the form field that receives the label, which lamp
// it draws, whether it is the lit picture, and its top-left corner.
struct LampPlace {
    QLabel* TTVehicleStatusForm::*image;
    const char* name;
    VehicleLamp lamp;
    bool lit;
    int left;
    int top;
};

// Where each lamp sits; at the start every signal shows off.
constexpr LampPlace kLampPlaces[] = {
    {&TTVehicleStatusForm::car_started, "car_started", VehicleLamp::EngineRunning, true, 324, 10},
    {&TTVehicleStatusForm::car_started_off, "car_started_off", VehicleLamp::EngineRunning, false, 324, 10},
    {&TTVehicleStatusForm::car_brake, "car_brake", VehicleLamp::Brake, true, 324, 50},
    {&TTVehicleStatusForm::car_brake_off, "car_brake_off", VehicleLamp::Brake, false, 324, 50},
    {&TTVehicleStatusForm::car_left, "car_left", VehicleLamp::LeftIndicator, true, 396, 10},
    {&TTVehicleStatusForm::car_left_off, "car_left_off", VehicleLamp::LeftIndicator, false, 396, 10},
    {&TTVehicleStatusForm::car_fullbeam, "car_fullbeam", VehicleLamp::FullBeam, true, 392, 48},
    {&TTVehicleStatusForm::car_fullbeam_off, "car_fullbeam_off", VehicleLamp::FullBeam, false, 392, 50},
    {&TTVehicleStatusForm::car_right, "car_right", VehicleLamp::RightIndicator, true, 434, 10},
    {&TTVehicleStatusForm::car_right_off, "car_right_off", VehicleLamp::RightIndicator, false, 434, 10},
    {&TTVehicleStatusForm::car_headlight_dip, "car_headlight_dip", VehicleLamp::DippedBeam, true, 425, 50},
    {&TTVehicleStatusForm::car_headlight_dip_off, "car_headlight_dip_off", VehicleLamp::DippedBeam, false, 425, 50},
    {&TTVehicleStatusForm::car_door1, "car_door1", VehicleLamp::Door1, true, 464, 16},
    {&TTVehicleStatusForm::car_door1_off, "car_door1_off", VehicleLamp::Door1, false, 464, 16},
    {&TTVehicleStatusForm::car_door2, "car_door2", VehicleLamp::Door2, true, 512, 16},
    {&TTVehicleStatusForm::car_door2_off, "car_door2_off", VehicleLamp::Door2, false, 512, 16},
};

// One text label: its geometry, bold font family and pixel size, alignment and starting caption.
// The pixel size is also stored on the label as its design size, which fitText starts from.
struct LabelPlace {
    QLabel* TTVehicleStatusForm::*label;
    const char* name;
    QRect geometry;
    const char* family;
    int pixelSize;
    bool rightAligned;
    const char* caption;
};

constexpr const char* kTahoma = "Tahoma";
constexpr const char* kTrebuchet = "Trebuchet MS";

// Captions here are only starting texts: each record replaces Label1's "Km/H" with the chosen unit
// and labRPM's "0" with the record's RPM.
const LabelPlace kLabelPlaces[] = {
    {&TTVehicleStatusForm::labVehicleId, "labVehicleId", QRect(2, 8, 127, 29), kTahoma, 21, false, ""},
    {&TTVehicleStatusForm::labDriverId, "labDriverId", QRect(2, 32, 127, 25), kTahoma, 21, false, ""},
    {&TTVehicleStatusForm::labVelocity, "labVelocity", QRect(144, 0, 89, 35), kTahoma, 29, true, ""},
    {&TTVehicleStatusForm::Label1, "Label1", QRect(250, 10, 63, 23), kTahoma, 16, false, "Km/H"},
    {&TTVehicleStatusForm::labDatetime, "labDatetime", QRect(147, 33, 158, 22), kTrebuchet, 16, false, ""},
    {&TTVehicleStatusForm::labRPM, "labRPM", QRect(152, 50, 65, 24), kTahoma, 19, true, "0"},
    {&TTVehicleStatusForm::Label2, "Label2", QRect(246, 52, 47, 21), kTahoma, 15, false, "RPM"},
    {&TTVehicleStatusForm::labLatitude, "labLatitude", QRect(1, 72, 116, 22), kTrebuchet, 16, true, ""},
    {&TTVehicleStatusForm::labLongitude, "labLongitude", QRect(138, 72, 118, 22), kTrebuchet, 16, false, ""},
};

// Every label on the window is bold, sized in pixels to match the pixel geometry of the tables.
QFont boldFont(const char* family, int pixelSize) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Name of the dynamic property that keeps each label's table pixel size.
constexpr char kDesignPixelSize[] = "designPixelSize";
constexpr int kSmallestPixelSize = 9;

// Where the window's faces are missing, wider ones stand in; a text then
// steps down from its design size until it fits its label.
void fitText(QLabel* label) {
    // Starting again from the design size, not the current size, lets a short text grow back after
    // a long one shrank the font. For example, if a wide velocity text does not fit labVelocity's
    // 89 px at 29 px, the size drops to 28, 27 and so on, and the next shorter text starts again
    // at 29.
    QFont font = label->font();
    font.setPixelSize(label->property(kDesignPixelSize).toInt());
    // The loop stops at 9 px even when the text is still wider than its label, so a very long text
    // is left too wide.
    while (font.pixelSize() > kSmallestPixelSize &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

// Identifiers are bytes as the recorder stored them.
QString latin1(const std::string& bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }

}  // namespace

// The title hint without other button hints gives a title bar without the usual window buttons;
// Button1 is the window's own way to close.
TTVehicleStatusForm::TTVehicleStatusForm(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // Only the first instance becomes the form variable; later ones leave it unchanged.
    if (TVehicleStatusForm == nullptr) TVehicleStatusForm = this;
    setObjectName(QStringLiteral("TVehicleStatusForm"));
    setWindowTitle(QStringLiteral("Vehicle Status"));
    setFixedSize(568, 94);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, palette().color(QPalette::Light));
    setPalette(background);
    setFont(boldFont(kTahoma, 19));
    // ResetVehicleForm uses the fields that createControls fills, so the two calls must stay in
    // this order.
    createControls();
    ResetVehicleForm();
}

TTVehicleStatusForm::~TTVehicleStatusForm() {
    if (TVehicleStatusForm == this) TVehicleStatusForm = nullptr;
}

void TTVehicleStatusForm::createControls() {
    // Image1 is created first because, among sibling widgets, the ones created later are painted
    // above it. The lamps and texts therefore lie on the panel.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 569, 113);
    // The panel is drawn at the label's own size, so the picture and the label always match.
    Image1->setPixmap(telemetry::vehiclePanelPicture(Image1->size()));
    for (const LampPlace& place : kLampPlaces) {
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(place.name));
        const QPixmap picture = telemetry::vehicleLampPicture(place.lamp, place.lit);
        image->setPixmap(picture);
        // Each lamp label takes its picture's size, 40x56 for doors and 32x32 for the rest. Its
        // position is set later by PlaceIcon from the same row.
        image->resize(picture.size());
        // Stores the new label in the form field that the row's pointer-to-member names.
        this->*place.image = image;
    }
    for (const LabelPlace& place : kLabelPlaces) {
        auto* label = new QLabel(QString::fromLatin1(place.caption), this);
        label->setObjectName(QString::fromLatin1(place.name));
        label->setGeometry(place.geometry);
        label->setFont(boldFont(place.family, place.pixelSize));
        // Keeps the table size for fitText, which always starts from it.
        label->setProperty(kDesignPixelSize, place.pixelSize);
        label->setAlignment((place.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // A translucent background lets the panel picture show behind the text.
        label->setAttribute(Qt::WA_TranslucentBackground);
        this->*place.label = label;
    }
    Button1 = new QPushButton(QStringLiteral("X"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(548, 0, 17, 17);
    Button1->setFont(boldFont(kTahoma, 13));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
}

// Moves every picture to its table position, showing the dark picture of each pair and hiding the
// lit one. It then empties six text labels; Label1, Label2 and labRPM keep their texts. Empty
// texts ensure that the next SetLabelText with any non-empty text sets the text and refits the
// font.
void TTVehicleStatusForm::ResetVehicleForm() {
    for (const LampPlace& place : kLampPlaces) PlaceIcon(this->*place.image, place.left, !place.lit, place.top);
    for (QLabel* label : {labVehicleId, labDriverId, labVelocity, labDatetime, labLongitude, labLatitude})
        label->clear();
}

// The window is shown first, so every record makes it visible again after Button1 hid it. Each
// lamp pair is then switched from the record's flag.
void TTVehicleStatusForm::ShowVehicleRecord(const CVehicleRecordDataObj& record, bool speedInMph) {
    show();
    SetIconPair(record.GetLeftIndicator(), car_left, car_left_off);
    SetIconPair(record.GetRightIndicator(), car_right, car_right_off);
    SetIconPair(record.GetBrake(), car_brake, car_brake_off);
    SetIconPair(record.GetDippedBeam(), car_headlight_dip, car_headlight_dip_off);
    SetIconPair(record.GetFullBeam(), car_fullbeam, car_fullbeam_off);
    SetIconPair(record.GetEngineRunning(), car_started, car_started_off);
    SetLabelText(Label1, speedInMph ? QStringLiteral("MPH") : QStringLiteral("Km/H"));
    // The record holds tenths of km/h. For example, 800 tenths gives " 80.0" in km/h, or 800 ×
    // 0.0625 = " 50.0" in MPH.
    SetLabelText(labVelocity, QString::fromStdString(telemetry::velocityText(record.GetSpeed(), speedInMph)));
    SetLabelText(labRPM, QString::fromStdString(telemetry::rpmText(record.GetRpm())));
    SetLabelText(labVehicleId, latin1(record.GetVehicleId()));
    SetLabelText(labDriverId, latin1(record.GetDriverId()));
    SetLabelText(labDatetime, QString::fromStdString(record.GetDateTime()));
    // Doors is a bit mask; the masked value, 0 or nonzero, becomes the pair's bool.
    SetIconPair(record.GetDoors() & CVehicleRecordDataObj::kDoor1Open, car_door1, car_door1_off);
    SetIconPair(record.GetDoors() & CVehicleRecordDataObj::kDoor2Open, car_door2, car_door2_off);
    SetLabelText(labLatitude, QString::fromStdString(record.GetLatitudeText()));
    SetLabelText(labLongitude, QString::fromStdString(record.GetLongitudeText()));
}

// The two pictures share one position, so exactly one of them is visible.
void TTVehicleStatusForm::SetIconPair(bool value, QLabel* on, QLabel* off) {
    on->setVisible(value);
    off->setVisible(!value);
}

// An equal text returns early, which saves the repeated font measuring of fitText for every record
// whose value has not changed.
void TTVehicleStatusForm::SetLabelText(QLabel* label, const QString& text) {
    if (label->text() == text) return;
    label->setText(text);
    fitText(label);
}

// The argument order is image, left, visible, top; the visibility flag sits between the two
// coordinates.
void TTVehicleStatusForm::PlaceIcon(QLabel* image, int left, bool visible, int top) {
    image->setVisible(visible);
    image->move(left, top);
}

// Only hides the window; the next ShowVehicleRecord shows it again.
void TTVehicleStatusForm::Button1Click(QObject*) { hide(); }
