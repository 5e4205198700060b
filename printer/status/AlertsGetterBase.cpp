#include "printer/status/AlertsGetterBase.h"

namespace Tolvane {

void AlertsGetterBase::destroyAlerts(AlertList& alerts) {
    for (IAlert* alert : alerts) {
        delete alert;
    }
    alerts.clear();
}

bool AlertsGetterBase::loadAlerts(AlertList& alerts) {
    // Reading anew while others use the list would destroy (or leak) the
    // alerts they hold; they share the loaded ones instead.
    if (users_.load() == 0 && hasAlertReader()) {
        destroyAlerts(alerts);
        readAlerts(alerts);
        read_.store(true);
    }
    users_.fetch_add(1);
    return read_.load();
}

void AlertsGetterBase::releaseAlerts(AlertList& alerts) {
    int users = users_.load();
    while (users > 0 && !users_.compare_exchange_weak(users, users - 1)) {
    }
    if (users == 1 && hasAlertReader()) {
        destroyAlerts(alerts);
        read_.store(false);
    }
}

int AlertsGetterBase::addAlertsUser() {
    return users_.fetch_add(1);
}

}  // namespace Tolvane
