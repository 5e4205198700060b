// The first-generation MediaSystem tree reader: the overall state, the
// cutter setting, the drawers and the input devices they hold, the output
// devices and their outbins. Its enumerations are closed lists read as
// text; a value outside one reaches the converter, which asserts and gives
// its fallback.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "WS/WSRetrieval.h"
#include "WS/WSSchemaConverter.h"
#include "WS/WSSession.h"
#include "printer/core/CoreLog.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/FoldingStyle.h"
#include "printer/media/IInputDeviceSetter.h"
#include "printer/media/IMediaSystemSetter.h"
#include "printer/media/IOutputDeviceSetter.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/InputDeviceLog.h"
#include "printer/media/MediaSystemText.h"
#include "printer/media/OutbinImpl.h"
#include "printer/media/OutputDeviceImpl.h"
#include "printer/media/OutputDeviceLog.h"
#include "soap10H.h"

namespace WebServiceHost {

namespace {

// Result of updateMediaSystem_10 while the global status is not initialized or initializing. By
// then only that status has been stored; settings, drawers and output devices have not been looked
// at.
constexpr int kNotInitialised = 4;
// Mask for bit 1, value 2, in the input device status. updateInputDevice_10 tests it to decide
// whether a device without a medium is a consistent answer.
constexpr uint64_t kNoMediaBit = uint64_t(1) << 1;
// Mask for bit 4, value 16. It replaces the whole input device status when a device names no
// medium and does not report no-media either.
constexpr uint64_t kInitializingBit = uint64_t(1) << 4;

// Signature of the text-to-enumeration functions that gSOAP generates. Passing one of them lets
// the compiler deduce E, so callers need not name the enumeration, and a text cannot be looked up
// in one list and converted as another.
template <class E>
using LookUp = int (*)(struct soap*, const char*, E*);

// The model value of an enumerated text; an absent text is unlisted.
template <class E>
auto converted(struct soap* soap, const std::string* text, LookUp<E> lookUp, const std::string& printer) {
    // Both branches must have the type SchemaCode<E>, because E also selects the converter
    // overload and through it the return type. A null text never reaches the look-up; it goes to
    // the converter as the unlisted code, so callers that want a quiet default have to test for
    // null themselves.
    return qmowsConverter::fromSchemaToTL(text != nullptr ? qmowsConverter::schemaCode(soap, *text, lookUp)
                                                          : SchemaCode<E>{qmowsConverter::kUnlistedCode},
                                          printer);
}

// The union of the bits of every flag of a status list; none for no list.
template <size_t N, class Status, class E>
OptionalBitset<N> flagsOf(struct soap* soap, const Status* status, LookUp<E> lookUp,
                          const std::string& printer) {
    // N cannot be deduced from the arguments, so callers write it out, as in flagsOf<7>. It has to
    // match the width of the status set that the result is compared with and stored in.
    OptionalBitset<N> bits(0);
    if (status != nullptr) {
        for (const std::string& flag : status->StatusFlag) {
            // Or-ing makes the order of the flags and any duplicates irrelevant: flags with the
            // bits 2 and 16 give 18, and a second flag with bit 2 still gives 18.
            bits.bits |= converted(soap, &flag, lookUp, printer).bits;
        }
    }
    return bits;
}

// A missing dimension is a zero length.
Length lengthOf(const soap10::qmowsns15__Dimension* dimension, const std::string& printer) {
    return dimension != nullptr ? qmowsConverter::fromDimensionToMicrons(*dimension, printer)
                                : Length(0.0, 0.0);
}

// An absent text and an empty one become the same value here, so code that must tell them apart
// has to look at the pointer first.
std::string textOf(const std::string* text) {
    return text != nullptr ? *text : std::string();
}

// The texts joined with ",", or "" for no collection.
std::string joinedMedia(const soap10::qmowsns17__CompatibleMediaCollection* collection) {
    std::string out;
    if (collection != nullptr) {
        for (size_t i = 0; i < collection->MediaTypeID.size(); ++i) {
            out += (i == 0 ? "" : ",") + collection->MediaTypeID[i];
        }
    }
    return out;
}

// Reads the status an outbin holds at this moment. The value is kept in a local before the
// snapshot is given back, because the snapshot must not be used after deleteSnapshot. The property
// map is only there to satisfy getStatus and is dropped.
OutbinStatusSet outbinStatusOf(Tolvane::OutbinImpl* outbin) {
    PropertyMap unused;
    Tolvane::OutbinImpl::OutbinSnapshotImpl* snapshot = outbin->acquireSnapshot();
    const OutbinStatusSet status = snapshot->getStatus(unused);
    outbin->deleteSnapshot(snapshot);
    return status;
}

}  // namespace

// Reads the tree from the top: global status, settings, drawers, then output devices. The status
// comes first because it decides whether the rest is read in this round. Nothing in this walk
// removes a device that is absent from the tree; it adds or updates the ones that are present.
int qmowsRetrieval::updateMediaSystem_10(const soap10::qmowsns17__MediaSystem* root) {
    // The status is dereferenced below without another test, so both pointers are checked here. A
    // missing one is asserted and answered with ReadOk, and the setters are left untouched.
    if (root == nullptr || root->GlobalStatus == nullptr) {
        assertion(__LINE__, "Error: WS didn't return a Media System object!");
        return ReadOk;
    }
    struct soap* soap = m_session->getTreeContext();
    const OptionalEnum<MediaSystemStatus> status =
        converted(soap, root->GlobalStatus->StatusFlag, soap10::soap_s2qmowsns17__MediaSystemStatusFlags,
                  m_printerAddress);
    // Stored before the early return below, so that the model shows the initializing state even in
    // a round that reads nothing else.
    m_mediaSystemSetter->setMediaSystemStatus(status);
    if (status.value == MediaSystemStatusNotInitialized || status.value == MediaSystemStatusInitializing) {
        logInDev("Warning: media system not fully initialized!", m_printerAddress, 2);
        return kNotInitialised;
    }
    // Missing settings are logged and the walk goes on. Settings without CutterEnabled leave the
    // cutter value as it was, since an absent element is not the same as false.
    if (root->Settings == nullptr) {
        logOutDev("Error: no global media system settings", m_printerAddress, 3);
    } else if (root->Settings->CutterEnabled != nullptr) {
        m_mediaSystemSetter->setCutterEnabled(*root->Settings->CutterEnabled);
    }
    if (root->DrawerCollection == nullptr) {
        logInDev("Warning: no drawer in printer set", m_printerAddress, 2);
    } else {
        for (const soap10::qmowsns17__Drawer& drawer : root->DrawerCollection->Drawer) {
            updateDrawer_10(drawer);
        }
    }
    if (root->OutputDeviceCollection == nullptr) {
        logOutDev("Error: no output device in printer set", m_printerAddress, 3);
    } else {
        using Type = IMediaSystemTypes::OutputDeviceType;
        const soap10::qmowsns17__OutputDeviceCollection& outputs = *root->OutputDeviceCollection;
        // The element itself does not say what kind of output device it is; only the list it
        // stands in does. The table pairs each list with its type, by pointer so that no vector is
        // copied, and its order is the order in which devices are read and added.
        const std::pair<const std::vector<soap10::qmowsns17__OutputDevice>*, Type> kinds[] = {
            {&outputs.Basket, IMediaSystemTypes::OutputDeviceTypeBin},
            {&outputs.Stacker, IMediaSystemTypes::OutputDeviceTypeStacker},
            {&outputs.Folder, IMediaSystemTypes::OutputDeviceTypeFolder},
            {&outputs.TakeUpReel, IMediaSystemTypes::OutputDeviceTypeTakeUpReel},
            {&outputs.GenericAccessory, IMediaSystemTypes::OutputDeviceTypeGenericAccessory}};
        for (const auto& kind : kinds) {
            for (const soap10::qmowsns17__OutputDevice& device : *kind.first) {
                updateOutputDevice_10(device, OptionalEnum<Type>(true, kind.second));
            }
        }
    }
    return ReadOk;
}

// ---- drawers and input devices ----

void qmowsRetrieval::updateDrawer_10(const soap10::qmowsns17__Drawer& element) {
    // The Id is the key under which the drawer is found again on later reads, so a drawer without
    // one is asserted and skipped together with its input devices. A known drawer is only
    // refreshed; an unknown one is added, filled with its devices and then given its first status.
    if (element.Id == nullptr) {
        assertion(__LINE__, "Error: drawer without Id in media system!");
        return;
    }
    const uint32_t id = static_cast<uint32_t>(*element.Id);
    Tolvane::DrawerImpl* drawer = m_inputDeviceSetter->getDrawer(id);
    if (drawer != nullptr) {
        updateDrawerSnapshot_10(element, drawer, true);
        return;
    }
    // The position matters only when the drawer is added. An absent one becomes 0, and a drawer
    // that is already known does not have its position or name changed here.
    const uint32_t position = element.Position != nullptr ? static_cast<uint32_t>(*element.Position) : 0;
    drawer = m_inputDeviceSetter->addDrawer(id, position, textOf(element.Name));
    if (drawer == nullptr) {
        return;
    }
    // The devices of a new drawer are added here and not in updateDrawerSnapshot_10, which stops
    // early for a new drawer. Adding them in both places would process each device twice in one
    // read.
    if (element.InputDeviceCollection != nullptr) {
        for (const soap10::qmowsns17__InputDevice& roll : element.InputDeviceCollection->Roll) {
            addInputDevice_10(drawer, roll, {true, IMediaSystemTypes::InputTypeRoll});
        }
        for (const soap10::qmowsns17__InputDevice& sheet : element.InputDeviceCollection->Sheet) {
            addInputDevice_10(drawer, sheet, {true, IMediaSystemTypes::InputTypeSheet});
        }
    }
    dumpDrawer(drawer, m_printerAddress);
    updateDrawerSnapshot_10(element, drawer, false);
    // Logged after the snapshot, so that the lines of the drawer's first status come before the
    // closing brace.
    logInDev("}", m_printerAddress, 0);
}

// Adds a device under the given drawer, or updates it when the setter already holds one with the
// same UI identifier. The look-up goes by identifier alone, so for a device that is already held
// the drawer and type arguments are ignored. An added device gets its contents from
// updateInputDevice_10 with known set to false, which suppresses the notification.
void qmowsRetrieval::addInputDevice_10(Tolvane::DrawerImpl* drawer,
                                       const soap10::qmowsns17__InputDevice& element,
                                       OptionalEnum<IMediaSystemTypes::InputType> type) {
    struct soap* soap = m_session->getTreeContext();
    const OptionalEnum<IMediaSystemTypes::InputId> id =
        converted(soap, element.IdForUI, soap10::soap_s2qmowsns15__InputDeviceIdForUI, m_printerAddress);
    Tolvane::InputDeviceImpl* device = m_inputDeviceSetter->getInputDevice(id);
    if (device != nullptr) {
        updateInputDevice_10(element, device, true);
        return;
    }
    device = m_inputDeviceSetter->addInputDevice(
        id, textOf(element.IdForPrinting), type,
        converted(soap, element.InstallationType, soap10::soap_s2qmowsns17__InstallationType,
                  m_printerAddress),
        drawer);
    if (device == nullptr) {
        return;
    }
    dumpInputDevice(device, m_printerAddress);
    updateInputDevice_10(element, device, false);
    logInDev("}", m_printerAddress, 0);
}

// Stores the drawer status if it differs from the held one. With known set, it also refreshes the
// drawer's input devices and notifies subscribers; a drawer that was just added needs neither, as
// updateDrawer_10 has already filled its devices.
void qmowsRetrieval::updateDrawerSnapshot_10(const soap10::qmowsns17__Drawer& element,
                                             Tolvane::DrawerImpl* drawer, bool known) {
    struct soap* soap = m_session->getTreeContext();
    const OptionalBitset<7> status =
        flagsOf<7>(soap, element.Status, soap10::soap_s2qmowsns17__DrawerStatusFlags, m_printerAddress);
    // Starts as true so that a drawer with no snapshot yet gets one. An existing snapshot can turn
    // it to false when its status equals the one just read.
    bool changed = true;
    if (IMediaSystemStatus::IDrawerSnapshot* current = drawer->getSnapshot()) {
        changed = current->getStatus() != status;
        // Given back as soon as the comparison is done and before the next snapshot is taken. Each
        // snapshot obtained in this method is paired with one deleteSnapshot.
        drawer->deleteSnapshot(current);
    }
    if (changed) {
        Tolvane::DrawerImpl::DrawerSnapshotImpl* snapshot = drawer->addSnapshotReferences(1);
        if (snapshot != nullptr) {
            snapshot->setStatus(status);
            dumpDrawerSnapshot(snapshot, known, m_printerAddress);
            drawer->deleteSnapshot(snapshot);
        }
    }
    if (!known) {
        return;
    }
    if (element.InputDeviceCollection != nullptr) {
        const soap10::qmowsns17__InputDeviceCollection& devices = *element.InputDeviceCollection;
        // The devices are visited even when the drawer status is unchanged, since a medium can
        // change without it. A device that the setter does not know is passed over here, not
        // added.
        for (const auto* list : {&devices.Roll, &devices.Sheet}) {
            for (const soap10::qmowsns17__InputDevice& entry : *list) {
                Tolvane::InputDeviceImpl* device = m_inputDeviceSetter->getInputDevice(converted(
                    soap, entry.IdForUI, soap10::soap_s2qmowsns15__InputDeviceIdForUI, m_printerAddress));
                if (device != nullptr) {
                    updateInputDevice_10(entry, device, true);
                }
            }
        }
    }
    // Comes after the device loop, so a subscriber that reads the devices from its callback sees
    // the new values. Only the drawer's own status counts here; a device that changed notifies its
    // own subscribers.
    if (changed) {
        drawer->notifySubscribers();
    }
}

// Works in two phases: gather outputs, status and medium from the element while comparing them
// with the held snapshot, then write a new snapshot only if something differs. The comparison
// keeps repeated reads of an unchanged printer from notifying subscribers each time.
void qmowsRetrieval::updateInputDevice_10(const soap10::qmowsns17__InputDevice& element,
                                          Tolvane::InputDeviceImpl* device, bool known) {
    struct soap* soap = m_session->getTreeContext();
    // Margins and width limits are set on the device directly, not on a snapshot. They are
    // refreshed on each read that carries them and do not count as a change, so on their own they
    // cause no notification.
    if (element.Attributes == nullptr) {
        assertion(__LINE__, "Error: attributes not set in new input device!");
    } else {
        const soap10::qmowsns17__InputDeviceMargins* margins = element.Attributes->Margins;
        // Taken only when all four sides are present. With one side missing the device keeps the
        // margins it has, because lengthOf would turn the gap into a zero margin.
        if (margins != nullptr && margins->Top != nullptr && margins->Left != nullptr &&
            margins->Bottom != nullptr && margins->Right != nullptr) {
            device->setPaperMargins(
                lengthOf(margins->Top, m_printerAddress), lengthOf(margins->Left, m_printerAddress),
                lengthOf(margins->Bottom, m_printerAddress), lengthOf(margins->Right, m_printerAddress));
        } else {
            logInDev("Warning: attribute Margins not set in new input device", m_printerAddress, 2);
        }
        const soap10::qmowsns17__DeviceWidthLimits* limits = element.Attributes->WidthLimits;
        if (limits != nullptr && limits->Max != nullptr && limits->Min != nullptr) {
            // The maximum is passed before the minimum. Both are lengths, so the compiler would
            // not notice if they were exchanged.
            device->setPaperLimits(lengthOf(limits->Max, m_printerAddress),
                                   lengthOf(limits->Min, m_printerAddress));
        } else {
            logInDev("Warning: attribute WidthLimits not set in new input device", m_printerAddress, 2);
        }
    }

    Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl* current = device->addSnapshotReferences(1);
    bool changed = false;

    OptionalBitset<28> status =
        flagsOf<28>(soap, element.Status, soap10::soap_s2qmowsns17__InputDeviceStatusFlags, m_printerAddress);

    Tolvane::InputDeviceImpl::OutputTypeList outputs;
    // The list is compared only when the element carries one. A missing list is asserted and does
    // not count as a change by itself, but the empty list is what gets stored if something else
    // has changed.
    if (element.CompatibleOutputTypes != nullptr) {
        for (const std::string& text : element.CompatibleOutputTypes->OutputType) {
            outputs.push_back(
                converted(soap, &text, soap10::soap_s2qmowsns17__OutputDeviceType, m_printerAddress));
        }
        if (current != nullptr) {
            changed = current->getSupportedOutput() != outputs;
        }
    } else {
        assertion(__LINE__, "Error: compatible outputs not set in input device!");
    }

    // Only no-media says that a device without a medium is empty.
    const auto* media = element.LoadedMediaCollection;
    // The order of the tests matters: front() may only be called on a list that is not empty, and
    // the identifier may only be read once its pointer is known to be set.
    const bool noMedia = media == nullptr || media->LoadedMedia.empty() ||
                         media->LoadedMedia.front().MediaTypeID == nullptr ||
                         media->LoadedMedia.front().MediaTypeID->empty();
    // A device with no medium and no no-media flag contradicts itself, so its status is replaced,
    // not extended. A status of 0 without a medium becomes 16 and any other flags are dropped; a
    // status of 2 without a medium is consistent and stays 2.
    if (noMedia && (status.bits & kNoMediaBit) == 0) {
        assertion(__LINE__, "Error: no loaded media provided for non empty input device!");
        status = OptionalBitset<28>(kInitializingBit);
    }

    std::string medium;
    Length width(0.0, 0.0);
    Length length(0.0, 0.0);
    if (media != nullptr) {
        // Each pass overwrites all three values, so the last entry is the one that stays. An empty
        // list leaves an empty medium and zero lengths.
        for (const soap10::qmowsns17__LoadedMedia& entry : media->LoadedMedia) {
            medium = textOf(entry.MediaTypeID);
            width = lengthOf(entry.Width, m_printerAddress);
            length = lengthOf(entry.RemainingLength, m_printerAddress);
        }
        if (current != nullptr) {
            IMediaSystemStatus::IMediaSupplySnapshot* supply = current->getMediaSupplySnapshot();
            // A held snapshot without media supply gives nothing to compare with, so it counts as
            // changed. Otherwise medium, width and remaining length all have to be equal, and the
            // supply snapshot is given back before its parent is.
            if (supply == nullptr) {
                changed = true;
            } else {
                changed = changed || supply->getMedium() != medium || supply->getWidth() != width ||
                          supply->getLength() != length;
                current->deleteMediaSupplySnapshot(supply);
            }
        }
    } else {
        assertion(__LINE__, "Error: loaded media not set in input device!");
    }

    if (current != nullptr) {
        PropertyMap unused;
        // This has to come after the status replacement above, so that the replaced value is
        // compared. A device that keeps reporting no medium and no flag yields 16 on each read,
        // which matches the 16 stored before and causes no further notification.
        changed = changed || current->getStatus(unused) != status;
        device->deleteSnapshot(current);
    } else {
        // A device without a snapshot has nothing to compare with and is always written. This is
        // also how a newly added device can get its first contents.
        changed = true;
    }
    if (!changed) {
        return;
    }
    Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl* snapshot = device->addSnapshotReferences(1);
    if (snapshot == nullptr) {
        return;
    }
    // Hands over the collected list by swapping, so outputs must not be read after this line. The
    // comparison with the held list is already finished at this point.
    snapshot->swapSupportedOutput(outputs);
    Tolvane::InputDeviceImpl::MediaSupplySnapshotImpl* supply = snapshot->getMediaSupplySnapshotForUpdate();
    if (supply != nullptr) {
        supply->setMedium(medium);
        supply->setWidth(width);
        supply->setLength(length);
    }
    snapshot->setStatus(status);
    dumpInputDeviceSnapshot(snapshot, known, m_printerAddress);
    // Notified once supply, outputs and status are all set, so that no subscriber sees a
    // half-written device. A new device is not announced from here.
    if (known) {
        device->notifySubscribers();
    }
    device->deleteSnapshot(snapshot);
}

// ---- output devices and outbins ----

void qmowsRetrieval::updateOutputDevice_10(const soap10::qmowsns17__OutputDevice& element,
                                           OptionalEnum<IMediaSystemTypes::OutputDeviceType> type) {
    // Finds the output device by its UI identifier and refreshes it, or adds it first. The type
    // given by the list and the installation type are used only for adding; later reads leave both
    // as they are.
    struct soap* soap = m_session->getTreeContext();
    const OptionalEnum<IMediaSystemTypes::OutputId> id =
        converted(soap, element.IdForUI, soap10::soap_s2qmowsns15__OutputDeviceIdForUI, m_printerAddress);
    Tolvane::OutputDeviceImpl* device = m_outputDeviceSetter->getOutputDevice(id);
    if (device != nullptr) {
        updateOutputDeviceSnapshot_10(element, device, true);
        return;
    }
    device = m_outputDeviceSetter->addOutputDevice(
        id, textOf(element.IdForPrinting), type,
        converted(soap, element.InstallationType, soap10::soap_s2qmowsns17__InstallationType,
                  m_printerAddress));
    if (device == nullptr) {
        return;
    }
    dumpOutputDevice(device, m_printerAddress);
    updateOutputDeviceSnapshot_10(element, device, false);
    logOutDev("}", m_printerAddress, 0);
}

// Refreshes the fixed data first, then creates or updates the outbins, then reads folder data and
// outbin statuses, and finally writes the device snapshot if one of these steps or the device
// status shows a change. The outbins have to exist before their snapshots can be written, which is
// why the list is walked twice.
void qmowsRetrieval::updateOutputDeviceSnapshot_10(const soap10::qmowsns17__OutputDevice& element,
                                                   Tolvane::OutputDeviceImpl* device, bool known) {
    struct soap* soap = m_session->getTreeContext();
    if (const soap10::qmowsns17__OutputDeviceIdentification* identification = element.Identification) {
        // The cast is needed because getIdentification returns a type without the setters used
        // below. Identification data does not count as a change and so does not lead to a
        // notification.
        auto* held = static_cast<Tolvane::OutputDeviceImpl::OutputDeviceIdentificationImpl*>(
            device->getIdentification());
        std::string manufacturer = textOf(identification->Manufacturer),
                    model = textOf(identification->Model), vendor = textOf(identification->Vendor),
                    partNumber = textOf(identification->PartNumber),
                    serialNumber = textOf(identification->SerialNumber),
                    fwVersion = textOf(identification->FWVersion);
        held->setFields(manufacturer, model, vendor, partNumber, serialNumber, fwVersion);
        if (identification->SupportedLocale.empty()) {
            logOutDev("Warning: locales not set in new output device", m_printerAddress, 2);
        }
        for (const std::string& locale : identification->SupportedLocale) {
            held->addSupportedLocale(
                converted(soap, &locale, soap10::soap_s2qmowsns15__LanguageAndCountryType, m_printerAddress));
        }
    }
    // Joined once for the device, as the list for those outbins that bring no media restriction of
    // their own.
    const std::string deviceMedia = joinedMedia(element.RestrictedCompatibleMediaCollection);

    bool changed = false;
    if (element.OutBins == nullptr) {
        logOutDev("Error: outbins not set in output device!", m_printerAddress, 3);
    } else {
        for (const soap10::qmowsns17__OutBin& outbin : element.OutBins->OutBin) {
            // The call stands on the left of the or on purpose. With changed first, the short
            // circuit would skip every outbin after the first one that changed, and those outbins
            // would not be created or updated.
            changed = updateOutbin_10(device, outbin, deviceMedia) || changed;
        }
    }

    // Held from here until after the status comparison, because the folder reader compares its
    // remaining tabs with it. It may be null, which further down counts as a change.
    Tolvane::OutputDeviceImpl::OutputDeviceSnapshotImpl* current = device->acquireSnapshot(1);
    const bool folder = device->getType().value == IMediaSystemTypes::OutputDeviceTypeFolder;
    FolderProperties folderProperties;
    int32_t remainingTabs = 0;
    if (folder) {
        // The folder reader stands on the left for the same reason as the outbin call above: it
        // also fills the two locals and stores the properties, and must run even if changed is
        // already true.
        changed =
            readFolderProperties_10(element, device, current, folderProperties, remainingTabs) || changed;
    }
    dumpOutputDeviceInstalledInfo(device, m_printerAddress);

    // The outbin snapshots are written in place: their statuses before the
    // write are what tells a change.
    bool outbinStatusChanged = false;
    if (element.OutBins != nullptr) {
        for (const soap10::qmowsns17__OutBin& entry : element.OutBins->OutBin) {
            Tolvane::OutbinImpl* outbin = device->getOutbin(
                converted(soap, entry.IdForUI, soap10::soap_s2qmowsns17__OutBinIdForUI, m_printerAddress));
            if (outbin == nullptr) {
                assertion(__LINE__, "Error: unexpected outbin in output device!");
                continue;
            }
            // The status is taken before and after the write. Going from 1 to 1 is no change,
            // going from 1 to 3 is. Once a change has been found the second look is skipped, but
            // the write itself still happens for each outbin found.
            const OutbinStatusSet before = outbinStatusOf(outbin);
            updateOutbinSnapshot_10(entry, outbin);
            outbinStatusChanged = outbinStatusChanged || outbinStatusOf(outbin) != before;
        }
    }

    const OptionalBitset<31> status = flagsOf<31>(
        soap, element.Status, soap10::soap_s2qmowsns17__OutputDeviceStatusFlags, m_printerAddress);
    // Looked at only while nothing else has shown a change, since a new snapshot is written in
    // that case anyway. The device status, the outbin statuses compared above and the snapshot's
    // own check each suffice to force the write.
    if (current != nullptr && !changed) {
        PropertyMap unused;
        changed = current->getStatus(unused) != status || outbinStatusChanged ||
                  !current->isOutbinStatusUnchanged();
    }
    if (current != nullptr) {
        device->deleteSnapshot(current);
    } else {
        changed = true;
    }
    if (!changed) {
        return;
    }
    Tolvane::OutputDeviceImpl::OutputDeviceSnapshotImpl* snapshot = device->acquireSnapshot(1);
    snapshot->setStatus(status);
    if (element.DynamicProperties != nullptr) {
        snapshot->setDynamicProperties(
            qmowsConverter::fromSchemaToTL(soap, *element.DynamicProperties, m_printerAddress));
    }
    // Has to follow the outbin loop above, which wrote the new outbin statuses, and to come before
    // the dump and the notification.
    snapshot->refreshOutbinSnapshots();
    if (folder) {
        snapshot->setRemainingTabs(remainingTabs);
        device->setFolderProperties(folderProperties);
    }
    dumpOutputDeviceSnapshot(snapshot, known, m_printerAddress);
    if (known) {
        device->notifySubscribers();
    }
    device->deleteSnapshot(snapshot);
}

// Creates the outbin if needed, stores its working parameters and static properties, and returns
// whether its list of compatible media differs from the one held before. The outbin's status is
// left to updateOutbinSnapshot_10.
bool qmowsRetrieval::updateOutbin_10(Tolvane::OutputDeviceImpl* device,
                                     const soap10::qmowsns17__OutBin& element,
                                     const std::string& deviceMedia) {
    struct soap* soap = m_session->getTreeContext();
    const OptionalEnum<IMediaSystemTypes::OutbinId> id =
        converted(soap, element.IdForUI, soap10::soap_s2qmowsns17__OutBinIdForUI, m_printerAddress);
    Tolvane::OutbinImpl* outbin =
        device->addOutbin(textOf(element.IdForPrinting), id,
                          converted(soap, element.InstallationType,
                                    soap10::soap_s2qmowsns17__InstallationType, m_printerAddress));
    // No result from adding is not yet a failure: the outbin may already be there, so it is looked
    // up by identifier. Only when that fails too is it asserted and reported as unchanged.
    if (outbin == nullptr) {
        outbin = device->getOutbin(id);
    }
    if (outbin == nullptr) {
        TLAssert(__LINE__, __FILE__, "0");
        return false;
    }
    auto* parameters =
        static_cast<Tolvane::OutbinImpl::OutbinWorkingParametersImpl*>(outbin->getWorkingParameters());
    // A copy taken before setWorkingParameters overwrites the list; read afterwards, it would
    // equal the new one and a change would go unnoticed.
    const std::string oldMedia = parameters->getRestrictedCompatibleMedia();
    std::string newMedia;
    if (const soap10::qmowsns17__OutBinWorkingParameters* working = element.WorkingParameters) {
        // An absent range is marked as not present, which keeps it apart from a range whose bounds
        // are zero. Within a range that is present, a missing bound becomes a zero length.
        auto limits = [this](const soap10::qmowsns17__DeviceWidthLimits* range) {
            Tolvane::OutbinImpl::OutbinWorkingParametersImpl::Limits out;
            out.present = range != nullptr;
            if (range != nullptr) {
                out.min = lengthOf(range->Min, m_printerAddress);
                out.max = lengthOf(range->Max, m_printerAddress);
            }
            return out;
        };
        // The outbin's own collection wins even when it is empty. With "A,B" on the device, an
        // outbin without a collection gets "A,B", while one with an empty collection gets "".
        newMedia = element.RestrictedCompatibleMediaCollection != nullptr
                       ? joinedMedia(element.RestrictedCompatibleMediaCollection)
                       : deviceMedia;
        // Absent switches are stored as false and an absent capacity as 0, so values from an
        // earlier read do not survive when the element is no longer sent.
        parameters->setWorkingParameters(
            limits(working->PaperWidthLimits), limits(working->PaperLengthLimits),
            working->CollectsFacingUp != nullptr && *working->CollectsFacingUp,
            working->SupportsManualMode != nullptr && *working->SupportsManualMode,
            working->CapacityInSheets != nullptr ? *working->CapacityInSheets : 0, newMedia);
    }
    if (element.StaticProperties != nullptr) {
        outbin->setStaticProperties(
            qmowsConverter::fromSchemaToTL(soap, *element.StaticProperties, m_printerAddress));
    }
    return mediaListsDiffer(newMedia, oldMedia);
}

// Writes the outbin snapshot in place, without comparing or notifying. The caller takes the status
// before and after this call to find out whether the device has to be announced.
void qmowsRetrieval::updateOutbinSnapshot_10(const soap10::qmowsns17__OutBin& element,
                                             Tolvane::OutbinImpl* outbin) {
    struct soap* soap = m_session->getTreeContext();
    const OutbinStatusSet status =
        flagsOf<11>(soap, element.Status, soap10::soap_s2qmowsns17__OutBinStatusFlags, m_printerAddress);
    Tolvane::OutbinImpl::OutbinSnapshotImpl* snapshot = outbin->acquireSnapshot();
    snapshot->setStatus(status);
    if (element.DynamicProperties != nullptr) {
        snapshot->setDynamicProperties(
            qmowsConverter::fromSchemaToTL(soap, *element.DynamicProperties, m_printerAddress));
    }
    outbin->deleteSnapshot(snapshot);
}

// ---- folders ----

bool qmowsRetrieval::readFolderProperties_10(const soap10::qmowsns17__OutputDevice& element,
                                             Tolvane::OutputDeviceImpl* device,
                                             IMediaSystemStatus::IOutputDeviceSnapshot* current,
                                             FolderProperties& record, int32_t& tabs) {
    // Fills the record and the tab count for the caller, stores the properties on the device, and
    // returns whether the remaining tabs or the folding styles differ from those held. Limits,
    // finishing units and diagnostics are stored but do not count as a change.
    const soap10::qmowsns17__FolderProperties* properties = element.FolderProperties;
    if (properties == nullptr) {
        assertion(__LINE__, "Error: folder properties not set in folder device!");
        return false;
    }
    struct soap* soap = m_session->getTreeContext();
    if (const soap10::qmowsns17__FolderPhysicalLimits* limits = properties->PhysicalLimits) {
        // These five limits are taken together or not at all, so the record never mixes sent
        // limits with missing ones read as zero. The minimum time between pages is optional and
        // becomes 0 when absent.
        if (limits->MinPacketWidth == nullptr || limits->MaxPacketWidth == nullptr ||
            limits->MinCrossFoldLength == nullptr || limits->MaxCrossFoldLength == nullptr ||
            limits->MaxMarginWidth == nullptr) {
            assertion(__LINE__, "Error: missing some physical limits in folder device!");
        } else {
            record.minPacketWidth = lengthOf(limits->MinPacketWidth, m_printerAddress);
            record.maxPacketWidth = lengthOf(limits->MaxPacketWidth, m_printerAddress);
            record.minCrossFoldLength = lengthOf(limits->MinCrossFoldLength, m_printerAddress);
            record.maxCrossFoldLength = lengthOf(limits->MaxCrossFoldLength, m_printerAddress);
            record.maxMarginWidth = lengthOf(limits->MaxMarginWidth, m_printerAddress);
            record.minInterPageTimeInMs =
                limits->MinInterPageTimeInMs != nullptr ? *limits->MinInterPageTimeInMs : 0;
            if (limits->RestrictedCustomCrossFoldLengths != nullptr) {
                for (const soap10::qmowsns15__Dimension& length :
                     limits->RestrictedCustomCrossFoldLengths->Length) {
                    record.restrictedCustomCrossFoldLengths.push_back(lengthOf(&length, m_printerAddress));
                }
            }
        }
    } else {
        assertion(__LINE__, "Error: physical limits not present in folder device!");
    }
    if (properties->FinishingUnitCollection == nullptr) {
        assertion(__LINE__, "Error: finishing units collection not present in folder device!");
    } else {
        // The record must arrive with empty lists, because units, diagnostics and restricted
        // lengths are appended without clearing; only the folding styles are cleared before they
        // are read.
        for (const soap10::qmowsns17__FolderFinishingUnit& unit :
             properties->FinishingUnitCollection->FinishingUnit) {
            FinishingUnit out;
            out.id = unit.Id != nullptr ? *unit.Id : 0;
            out.type = converted(soap, unit.Name, soap10::soap_s2qmowsns17__FolderFinishingUnitType,
                                 m_printerAddress);
            record.finishingUnits.push_back(out);
        }
    }
    if (properties->DiagnosticCollection == nullptr) {
        assertion(__LINE__, "Error: diagnostics not present in folder device!");
    } else {
        for (const soap10::qmowsns17__FolderDiagnostic& diagnostic :
             properties->DiagnosticCollection->Diagnostic) {
            record.diagnostics.push_back(
                {diagnostic.Id != nullptr ? *diagnostic.Id : 0, textOf(diagnostic.Name)});
        }
    }
    bool changed = false;
    // Without a tab count the caller's initial value stays and nothing is compared. Without a held
    // snapshot the count is read but not reported as changed; the caller treats the missing
    // snapshot as a change itself.
    if (element.FolderStatus != nullptr && element.FolderStatus->RemainingTabs != nullptr) {
        tabs = *element.FolderStatus->RemainingTabs;
        changed = current != nullptr && current->getRemainingTabs() != tabs;
    }
    readFoldingStyles_10(properties->FoldingStyleCollection, record);
    // Compared with the styles held before this read, then stored at once.
    changed = !device->equalFoldingStyles(record.foldingStyles) || changed;
    // The device gets a copy, so that the record stays intact whatever the setter does with its
    // argument. The caller passes the same record on once more when it writes the device snapshot.
    FolderProperties stored = record;
    device->setFolderProperties(stored);
    return changed;
}

// Rebuilds the folding styles of the record from the collection. Both results are reset first, so
// a missing collection gives no styles and no custom support instead of leaving earlier values.
void qmowsRetrieval::readFoldingStyles_10(const soap10::qmowsns17__FoldingStyleCollection* collection,
                                          FolderProperties& record) {
    record.foldingStyles.clear();
    record.supportsCustomFoldingStyle = false;
    if (collection == nullptr) {
        assertion(__LINE__, "Error: folding styles collection not present in folder device!");
        return;
    }
    struct soap* soap = m_session->getTreeContext();
    for (const soap10::qmowsns17__FoldingStyle& in : collection->FoldingStyle) {
        FoldingStyle style;
        if (in.Name != nullptr) {
            style.name = *in.Name;
        }
        // The null test stands here, and again for the other optional texts below, because
        // converted would treat a missing text as an unlisted one. An element that was simply not
        // sent gets its own default this way and does not reach the converter.
        style.config =
            in.Config != nullptr
                ? converted(soap, in.Config, soap10::soap_s2qmowsns17__FoldingStyleConfig, m_printerAddress)
                : OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig>(
                      true, IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH);
        style.titleBlockPosition =
            in.TitleBlockPosition != nullptr
                ? converted(soap, in.TitleBlockPosition,
                            soap10::soap_s2qmowsns17__FoldingStyleTitleBlockPosition, m_printerAddress)
                : OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(
                      true, IMediaSystemTypes::FolderTitleBlockPositionUnknown);
        if (in.TitleBlockSize != nullptr) {
            // The schema speaks of width and length, the style of width and height: Length
            // supplies the height, here and for the packet size below.
            style.titleBlockWidth = lengthOf(in.TitleBlockSize->Width, m_printerAddress);
            style.titleBlockHeight = lengthOf(in.TitleBlockSize->Length, m_printerAddress);
        }
        // Size and margin are taken only as a pair. If one is missing, none of the three packet
        // fields is set and they keep the values the style was constructed with.
        if (in.PacketSize != nullptr && in.PacketMargin != nullptr) {
            style.packetWidth = lengthOf(in.PacketSize->Width, m_printerAddress);
            style.packetHeight = lengthOf(in.PacketSize->Length, m_printerAddress);
            style.packetMargin = lengthOf(in.PacketMargin, m_printerAddress);
        }
        style.outputFaceUpDown =
            in.OutputFaceUpDown != nullptr
                ? converted(soap, in.OutputFaceUpDown, soap10::soap_s2qmowsns17__FaceUpDown, m_printerAddress)
                : OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(
                      true, IMediaSystemTypes::OutputFaceUpDownUnknown);
        style.edgeFirst =
            in.EdgeFirst != nullptr
                ? converted(soap, in.EdgeFirst, soap10::soap_s2qmowsns17__EdgeFirst, m_printerAddress)
                : OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef>(
                      true, IMediaSystemTypes::FoldingStyleSefLefBoth);
        style.postProcessingNeeded = in.PostProcessingNeeded != nullptr && *in.PostProcessingNeeded;
        if (in.FinishingsApplicable != nullptr) {
            const std::vector<int>& ids = in.FinishingsApplicable->FinishingUnitId;
            // Identifiers 0 and 1 are judged together, 2 and 3 each alone. The list 0, 2 sets the
            // first and second flag and clears the third; the list 0, 1 clears all three, because
            // the presence of 1 cancels the first flag.
            auto has = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
            style.finishingUnit0Without1 = has(0) && !has(1);
            style.finishingUnit2Applicable = has(2);
            style.finishingUnit3Applicable = has(3);
        }
        // A style holds a single outbin, so only the first identifier of the list is used. The
        // test for an empty list has to come before front(), and both an absent and an empty list
        // give the default outbin.
        style.compatibleOutbin =
            in.CompatibleOutbins != nullptr && !in.CompatibleOutbins->OutbinId.empty()
                ? converted(soap, &in.CompatibleOutbins->OutbinId.front(),
                            soap10::soap_s2qmowsns17__OutBinIdForUI, m_printerAddress)
                : OptionalEnum<IMediaSystemTypes::OutbinId>(true, IMediaSystemTypes::OutbinIdDefault);
        record.foldingStyles.push_back(style);
    }
    record.supportsCustomFoldingStyle =
        collection->SupportsCustomFoldingStyle != nullptr && *collection->SupportsCustomFoldingStyle;
}

}  // namespace WebServiceHost
