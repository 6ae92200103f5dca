// Our own pictures of the vehicle status window: its lamps, lit and dark,
// and its background panel.
#pragma once

#include <QPixmap>

namespace telemetry {

enum class VehicleLamp { Door1, Door2, RightIndicator, LeftIndicator, FullBeam, DippedBeam, EngineRunning, Brake };

QPixmap vehicleLampPicture(VehicleLamp lamp, bool lit);
QPixmap vehiclePanelPicture(QSize size);

}  // namespace telemetry
