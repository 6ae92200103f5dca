#include "automation/TQRT_AIImpl.h"

#include <QDBusConnection>

#include "automation/ServiceRegistration.h"
#include "platform/Trace.h"

namespace automation {

bool registerOnSessionBus(TQRT_AIImpl& object) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        platform::trace("no session bus: automation is off\n");
        return false;
    }
    if (!bus.registerObject(QLatin1String(kObjectPath), &object,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)) {
        platform::trace("automation object could not be registered\n");
        return false;
    }
    if (!bus.registerService(QLatin1String(kServiceName))) {
        platform::trace("automation name %s is taken: automation is off\n", kServiceName);
        bus.unregisterObject(QLatin1String(kObjectPath));
        return false;
    }
    return true;
}

void unregisterFromSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.unregisterService(QLatin1String(kServiceName));
    bus.unregisterObject(QLatin1String(kObjectPath));
}

}  // namespace automation
