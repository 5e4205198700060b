// What the printer says about itself: names, numbers, firmware release,
// machine width, version and named feature groups. The identification is
// its own snapshot: a subscriber is handed this interface and reads the new
// values through it.
//
//   int32_t microns = 0;
//   if (handle.identification->getMachineWidth(microns)) std::printf("%d µm\n", microns);
//
// Threads: any client thread; every getter returns a copy. Subscribers are
// called on the printer's polling thread. A C++ interface: clients build
// with the same compiler and standard library as the library.
//
// Freeing a subscriber: once unsubscribe has returned on a thread that is
// not inside a callback of the library, no callback reaches that subscriber
// again (unsubscribe waits for a call to it under way on another thread), and
// the client may free it. Inside a callback unsubscribe does not wait, so a
// call under way on another thread may still reach the subscriber; an
// unsubscribe of it made later off every callback waits for that call too.
#ifndef ZVTLHOST_IIDENTIFICATIONVREL_H
#define ZVTLHOST_IIDENTIFICATIONVREL_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IIdentificationVrel {
public:
    class IStatusSubscriber {
    public:
        virtual void onStatusChange(IIdentificationVrel* identification) = 0;
        virtual ~IStatusSubscriber() = default;
    };

    virtual std::string getPrinterName() = 0;
    virtual std::string getModelName() = 0;
    virtual std::string getPartNumber() = 0;
    virtual std::string getModelNumber() = 0;
    virtual std::string getSerialNumber() = 0;
    virtual std::string getReleaseName() = 0;
    virtual std::string getReleaseDate() = 0;
    // Microns, cut toward zero; false, and microns untouched, while the
    // printer reported no width.
    virtual bool getMachineWidth(int32_t& microns) = 0;
    virtual void getVersion(uint32_t* first, uint32_t* second, uint32_t* third) = 0;
    virtual std::vector<std::string> getFeatureNames() = 0;
    // Adds the group's features to features (a name already there keeps its
    // value); false, and features untouched, for a group the printer does
    // not have.
    virtual bool getFeatures(const std::string& group, std::map<std::string, bool>& features) = 0;
    // False for a null subscriber.
    virtual bool subscribe(IStatusSubscriber* subscriber) = 0;
    // Removes the subscriber's oldest entry; returns it, or null when it had
    // none.
    virtual IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) = 0;
    virtual ~IIdentificationVrel() = default;
};

#endif
