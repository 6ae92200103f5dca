/*
 * Creates the four start-up forms in order; the GPS settings form is given its targets by the main
 * form, so the main form must exist first.
 */
#include "shell/StartForms.h"

namespace shell {

StartForms createStartForms(std::optional<SettingsLocation> settings) {
    StartForms forms;
    forms.marlet = std::make_unique<TMarlet>(nullptr, std::move(settings));
    forms.progress = std::make_unique<Tbar1>();
    forms.gpsSetting = std::make_unique<TGPS_setting>(nullptr, forms.marlet->gpsSettingTargets());
    forms.vehicleStatus = std::make_unique<TTVehicleStatusForm>();
    return forms;
}

}  // namespace shell
