// An alerts back-end for tests: records what the alert list asks of it.
#ifndef ZVTL_TESTS_SUPPORT_FAKEALERTSGETTER_H
#define ZVTL_TESTS_SUPPORT_FAKEALERTSGETTER_H

#include <gmock/gmock.h>

#include "printer/status/IAlertsGetter.h"

class FakeAlertsGetter : public Tolvane::IAlertsGetter {
public:
    MOCK_METHOD(bool, loadAlerts, (Tolvane::AlertList&), (override));
    MOCK_METHOD(void, releaseAlerts, (Tolvane::AlertList&), (override));
    MOCK_METHOD(int, addAlertsUser, (), (override));
};

#endif
