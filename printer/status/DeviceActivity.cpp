/*
 * Stores each flag and number pair as one optional enum; callers pass the name pair before the
 * type pair.
 */
#include "printer/status/DeviceActivity.h"

DeviceActivity::DeviceActivity(bool nameValid, int32_t name, bool typeValid, int32_t type)
    : type_(typeValid, type), name_(nameValid, name) {}
