// The printer's settings as clients see them: the default printing
// configuration in a reference-counted snapshot, with subscribers called on
// every write.
//
// Threads: clients read on their own threads while the back-end writes into
// the same snapshot; the implementation guards the values and copies them out.
#ifndef ZVTL_PRINTER_IPRINTERSETTINGS_H
#define ZVTL_PRINTER_IPRINTERSETTINGS_H

#include "printer/core/OptionalEnum.h"
#include "printer/status/ExtraPasses.h"

namespace Tolvane {

class IPrinterSettings {
public:
    class IDefaultPrintingConfigurationSnapshot {
    public:
        class IPrintingQuality {
        public:
            virtual OptionalEnum<ExtraPasses> getExtraPasses() const = 0;

        protected:
            ~IPrintingQuality() = default;
        };

        virtual IPrintingQuality* getPrintingQuality() = 0;
        virtual IPrinterSettings* getPrinterSettings() const = 0;
        virtual ~IDefaultPrintingConfigurationSnapshot() = default;
    };

    class IDefaultPrintingConfigurationSubscriber {
    public:
        // The snapshot carries one reference for the subscriber, given back
        // with deleteSnapshot.
        virtual void onStatusChange(IDefaultPrintingConfigurationSnapshot* snapshot) = 0;
        virtual ~IDefaultPrintingConfigurationSubscriber() = default;
    };

    virtual bool subscribe(IDefaultPrintingConfigurationSubscriber* subscriber) = 0;
    virtual IDefaultPrintingConfigurationSubscriber* unsubscribe(
        IDefaultPrintingConfigurationSubscriber* subscriber) = 0;
    virtual IDefaultPrintingConfigurationSnapshot* getSnapshot() = 0;
    virtual bool deleteSnapshot(IDefaultPrintingConfigurationSnapshot* snapshot) = 0;
    virtual ~IPrinterSettings() = default;
};

}  // namespace Tolvane

#endif
