// The identification of a printer monitored over SNMP: four texts and the
// machine width.
//
// Threads: any client thread, and subscribers on the polling thread. Each
// getter reads under the printer's snapshot lock and returns a copy, so a
// read never sees a half-written update. A C++ interface: clients build with
// the same compiler and standard library as the library.
#ifndef ZVTLHOST_IIDENTIFICATIONABRIDGED_H
#define ZVTLHOST_IIDENTIFICATIONABRIDGED_H

#include <string>

#include "zvtlhost/Length.h"

class IIdentificationAbridged {
public:
    virtual std::string getModelName() = 0;
    virtual std::string getIdentificationText1() = 0;
    virtual std::string getIdentificationText2() = 0;
    // True, and out filled, when the width is known; false leaves out as it was.
    virtual bool getMachineWidth(Length& out) = 0;
    virtual std::string getIdentificationText3() = 0;
    virtual ~IIdentificationAbridged() = default;
};

#endif
