// The vehicle record that carries a "J" payload's values to the vehicle
// status window, and the step that fills it from the GPS record.
#pragma once

#include <cstdint>
#include <string>

#include "telemetry/GpsRecord.h"

class CVehicleRecordDataObj {
public:
    // Degrees, minutes, the fraction's hundreds and its last two digits:
    // " 25.03.0412 N".
    void SetLatitude(int degrees, int minutes, int fractionHigh, int fractionLow, bool south);
    void SetLongitude(int degrees, int minutes, int fractionHigh, int fractionLow, bool west);
    const std::string& GetLatitudeText() const { return LatitudeText; }
    const std::string& GetLongitudeText() const { return LongitudeText; }

    void SetRightIndicator(bool on) { RightIndicator = on; }
    bool GetRightIndicator() const { return RightIndicator; }
    void SetLeftIndicator(bool on) { LeftIndicator = on; }
    bool GetLeftIndicator() const { return LeftIndicator; }
    void SetSpeed(int32_t tenthsKmPerHour) { Speed = tenthsKmPerHour; }
    int32_t GetSpeed() const { return Speed; }
    void SetRpm(int32_t rpm) { Rpm = rpm; }
    int32_t GetRpm() const { return Rpm; }
    void SetVehicleId(std::string id) { VehicleId = std::move(id); }
    const std::string& GetVehicleId() const { return VehicleId; }
    void SetDriverId(std::string id) { DriverId = std::move(id); }
    const std::string& GetDriverId() const { return DriverId; }
    void SetDateTime(std::string text) { DateTime = std::move(text); }
    const std::string& GetDateTime() const { return DateTime; }
    void SetFullBeam(bool on) { FullBeam = on; }
    bool GetFullBeam() const { return FullBeam; }
    void SetDippedBeam(bool on) { DippedBeam = on; }
    bool GetDippedBeam() const { return DippedBeam; }
    void SetDoors(uint32_t doors) { Doors = doors; }
    uint32_t GetDoors() const { return Doors; }
    void SetBrake(bool on) { Brake = on; }
    bool GetBrake() const { return Brake; }
    void SetEngineRunning(bool on) { EngineRunning = on; }
    bool GetEngineRunning() const { return EngineRunning; }

    // Values of GetDoors().
    static constexpr uint32_t kDoor1Open = 1;
    static constexpr uint32_t kDoor2Open = 2;

private:
    std::string LatitudeText = "0";
    std::string LongitudeText = "0";
    bool RightIndicator = false;
    bool LeftIndicator = false;
    int32_t Speed = 0;  // tenths of km/h
    int32_t Rpm = 0;
    std::string VehicleId;
    std::string DriverId;
    std::string DateTime;
    bool FullBeam = false;
    bool DippedBeam = false;
    uint32_t Doors = 0;
    bool Brake = false;
    bool EngineRunning = false;
};

namespace telemetry {

// Everything but the date and time, which is the picture-time text of the
// main window.
CVehicleRecordDataObj vehicleRecordOf(const TGpsRecord& record, SpeedUnit unit);

// The texts of the vehicle status window.
std::string velocityText(int32_t tenthsKmPerHour, bool speedInMph);  // "%5.1f": " 45.2"
std::string rpmText(int32_t rpm);

}  // namespace telemetry
