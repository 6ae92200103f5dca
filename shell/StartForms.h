// The four forms that start-up creates, in this order: the main form, the
// progress form, the GPS settings form and the vehicle status window. They
// are destroyed in the reverse order, the main form last, which writes the
// settings back.
#pragma once

#include <memory>

#include "shell/TMarlet.h"
#include "shell/Tbar1.h"
#include "telemetry/TGPS_setting.h"
#include "telemetry/TTVehicleStatusForm.h"

namespace shell {

struct StartForms {
    std::unique_ptr<TMarlet> marlet;
    std::unique_ptr<Tbar1> progress;
    std::unique_ptr<TGPS_setting> gpsSetting;
    std::unique_ptr<TTVehicleStatusForm> vehicleStatus;
};

StartForms createStartForms(std::optional<SettingsLocation> settings = std::nullopt);

}  // namespace shell
