// The MediaSystem tree reader: the overall state, the cutter setting, the
// drawers and the input devices they hold, the output devices with their
// outbins and a folder's own properties, the cutting devices and their
// cutter modules.
#include <algorithm>
#include <string>
#include <vector>

#include "WS/SchemaTextLookUp.h"
#include "WS/WSRetrieval.h"
#include "WS/WSSchemaConverter.h"
#include "WS/WSSession.h"
#include "WS/WsSeverityConversion.h"
#include "printer/core/CoreLog.h"
#include "printer/media/CuttingDeviceImpl.h"
#include "printer/media/CuttingDeviceLog.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/ICuttingDeviceSetter.h"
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
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// updateMediaSystem_20 hands this back when the overall status says the printer is still starting,
// so that its caller can tell this case from a finished read.
constexpr int kNotInitialised = 4;
// Together with kNotActiveBit this excuses an input device for listing no medium. The mask of both
// is 2 + 64 = 66, tested against the status bits in updateInputDevice_20.
constexpr uint64_t kNoMediaBit = uint64_t(1) << 1;
// Bit 4, value 16. It becomes the whole status of an input device that lists no medium and reports
// neither of the two excusing bits.
constexpr uint64_t kInitializingBit = uint64_t(1) << 4;
constexpr uint64_t kNotActiveBit = uint64_t(1) << 6;

// One loaded medium as the document tells it; the last entry wins.
struct MediaRecord {
    std::string medium;
    // Thickness and pages survive from an earlier entry when the last one lacks them, because
    // updateInputDevice_20 overwrites these two only if the element is present. Medium, width and
    // length are overwritten by each entry.
    Length thickness{0.0, 0.0};
    Length width{0.0, 0.0};
    Length length{0.0, 0.0};
    int32_t pages = 0;
};

// The texts joined with ",", or "" for no collection.
std::string joinedMedia(const soap20::qmows2ns__CompatibleMediaCollection* collection) {
    // Two ids "A" and "B" give "A,B", the first one going in without a comma. splitMedia takes
    // this text apart again, which works as long as no id holds a comma itself.
    std::string out;
    if (collection != nullptr) {
        for (size_t i = 0; i < collection->MediaTypeID.size(); ++i) {
            out += (i == 0 ? "" : ",") + collection->MediaTypeID[i];
        }
    }
    return out;
}

// Cuts the text at its commas and keeps empty pieces, so "A,B" gives two names and "A,,B" gives
// three with an empty one in the middle.
std::vector<std::string> splitMedia(const std::string& text) {
    std::vector<std::string> names;
    // An empty text means no names at all. Without this test the loop would return one empty name,
    // and the sizes compared in mediaListsDiffer would be wrong for an absent list.
    if (text.empty()) {
        return names;
    }
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // The last name has no comma after it, so npos is passed on as the length and substr takes
        // the rest of the text.
        names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return names;
        }
        start = comma + 1;
    }
}

}  // namespace

// Fetches the tree and picks the reader by the type id that getTree wrote, since the two
// generations of the schema parse into unrelated classes. The result of the chosen reader is
// passed on unchanged; a missing root or another type gives ReadFailed.
int qmowsRetrieval::updateMediaSystem(const std::string& uri) {
    int type = 0;
    void* root = m_session->getTree(uri, type, "MediaSystem");
    if (root == nullptr) {
        logInDev("Invalid or unknown MediaSystem object", m_printerAddress, 0);
        return ReadFailed;
    }
    // The root comes as void*, so the type id is the sole proof of what it points to. Each
    // static_cast below has to stay under the test for its own type.
    if (type == SOAP_TYPE_soap10_qmowsns17__MediaSystem) {
        logInDev("Using _qmowsns17__MediaSystem", m_printerAddress, 0);
        return updateMediaSystem_10(static_cast<const soap10::qmowsns17__MediaSystem*>(root));
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__MediaSystem) {
        logInDev("Using _qmows2ns__MediaSystem", m_printerAddress, 0);
        return updateMediaSystem_20(static_cast<const soap20::qmows2ns__MediaSystem*>(root));
    }
    logInDev("Unexpected MediaSystem object", m_printerAddress, 0);
    return ReadFailed;
}

// Reads the tree from the top down: overall status, cutter setting, drawers with their input
// devices, output devices, cutting devices. Absent parts are logged or skipped and the reading
// goes on; only a missing status or a printer that is still starting ends it early.
int qmowsRetrieval::updateMediaSystem_20(const soap20::qmows2ns__MediaSystem* root) {
    if (root == nullptr || root->GlobalStatus == nullptr) {
        assertion(__LINE__, "Error: WS didn't return a Media System object!");
        return ReadOk;
    }
    const OptionalEnum<MediaSystemStatus> status = getMediaSystemStatus(root->GlobalStatus->StatusFlag);
    // The status is stored before the early return below, so the rest of the program learns that
    // the printer is starting even though nothing else of this tree is read.
    m_mediaSystemSetter->setMediaSystemStatus(status);
    // Drawers and devices known from an earlier read are left as they were. A text that is no
    // schema value becomes MediaSystemStatusUnknownByTLH, which does not stop the reading here.
    if (status.value == MediaSystemStatusNotInitialized || status.value == MediaSystemStatusInitializing) {
        logInDev("Warning: media system not fully initialized!", m_printerAddress, 2);
        return kNotInitialised;
    }
    if (root->Settings == nullptr) {
        logOutDev("Error: no global media system settings", m_printerAddress, 3);
    } else if (root->Settings->CutterEnabled != nullptr) {
        // An absent CutterEnabled is not taken for false: the setter is not called and the value
        // held from before stands.
        m_mediaSystemSetter->setCutterEnabled(*root->Settings->CutterEnabled);
    }
    // A printer without drawers earns a warning, one without output devices an error. Neither ends
    // the read, and an absent cutting device collection is passed over without a log line.
    if (root->DrawerCollection == nullptr) {
        logInDev("Warning: no drawer in printer set", m_printerAddress, 2);
    } else {
        for (const soap20::qmows2ns__Drawer& drawer : root->DrawerCollection->Drawer) {
            updateDrawer_20(drawer);
        }
    }
    if (root->OutputDeviceCollection == nullptr) {
        logOutDev("Error: no output device in printer set", m_printerAddress, 3);
    } else {
        using Type = IMediaSystemTypes::OutputDeviceType;
        const soap20::qmows2ns__OutputDeviceCollection& outputs = *root->OutputDeviceCollection;
        // The kind of a device follows from the list it stands in, not from a text of its own. The
        // lambda is generic because the lists need not share an element type. The loop binds by
        // reference: a copy into OutputDevice would cut a folder down to its base, and the
        // dynamic_cast made later for folder properties would give null.
        auto readKind = [this](const auto& devices, Type type) {
            for (const soap20::qmows2ns__OutputDevice& device : devices) {
                updateOutputDevice_20(device, OptionalEnum<Type>(true, type));
            }
        };
        readKind(outputs.Basket, IMediaSystemTypes::OutputDeviceTypeBin);
        readKind(outputs.Stacker, IMediaSystemTypes::OutputDeviceTypeStacker);
        readKind(outputs.Folder, IMediaSystemTypes::OutputDeviceTypeFolder);
        readKind(outputs.TakeUpReel, IMediaSystemTypes::OutputDeviceTypeTakeUpReel);
        readKind(outputs.GenericAccessory, IMediaSystemTypes::OutputDeviceTypeGenericAccessory);
    }
    if (root->CuttingDeviceCollection != nullptr) {
        for (const soap20::qmows2ns__CuttingDevice& device : root->CuttingDeviceCollection->CuttingDevice) {
            addCuttingDevice_20(device);
        }
    }
    return ReadOk;
}

// A drawer already known gets just its snapshot and its input devices refreshed; position and name
// are taken at creation alone. A new drawer is created, then its input devices, and its first
// snapshot comes last.
void qmowsRetrieval::updateDrawer_20(const soap20::qmows2ns__Drawer& element) {
    // The Id is the key under which the drawer is looked up and created, so a drawer without one
    // is reported and left out, together with the input devices inside it.
    if (element.Id == nullptr) {
        assertion(__LINE__, "Error: drawer without Id in media system!");
        return;
    }
    const uint32_t id = static_cast<uint32_t>(*element.Id);
    Tolvane::DrawerImpl* drawer = m_inputDeviceSetter->getDrawer(id);
    if (drawer != nullptr) {
        updateDrawerSnapshot_20(element, drawer, true);
        return;
    }
    const uint32_t position = element.Position != nullptr ? static_cast<uint32_t>(*element.Position) : 0;
    // An absent position is stored as 0 and an absent name as "".
    drawer = m_inputDeviceSetter->addDrawer(id, position, element.Name != nullptr ? *element.Name : "");
    if (drawer == nullptr) {
        return;
    }
    // Input devices are created under the new drawer, whose pointer they are given, so the drawer
    // has to exist first. As with output devices, the list an element stands in decides its type.
    if (element.InputDeviceCollection != nullptr) {
        const soap20::qmows2ns__InputDeviceCollection& devices = *element.InputDeviceCollection;
        for (const soap20::qmows2ns__InputDevice& roll : devices.Roll) {
            addInputDevice_20(drawer, roll, {true, IMediaSystemTypes::InputTypeRoll});
        }
        for (const soap20::qmows2ns__InputDevice& sheet : devices.Sheet) {
            addInputDevice_20(drawer, sheet, {true, IMediaSystemTypes::InputTypeSheet});
        }
        for (const soap20::qmows2ns__InputDevice& tray : devices.Multi_sheet_tray) {
            addInputDevice_20(drawer, tray, {true, IMediaSystemTypes::InputTypeMultiSheetTray});
        }
    }
    dumpDrawer(drawer, m_printerAddress);
    // With false the snapshot step stops after the drawer's own status: addInputDevice_20 has just
    // read the devices, and no subscriber is notified for a new drawer. Its dump lands between
    // that of the drawer and the closing brace.
    updateDrawerSnapshot_20(element, drawer, false);
    logInDev("}", m_printerAddress, 0);
}

// Creates an input device, or refreshes it when its id is already held. Type, printing id,
// installation type and drawer are given at creation; the refresh does not touch them.
void qmowsRetrieval::addInputDevice_20(Tolvane::DrawerImpl* drawer,
                                       const soap20::qmows2ns__InputDevice& element,
                                       OptionalEnum<IMediaSystemTypes::InputType> type) {
    // A missing or unrecognised IdForUI becomes InputIdUnknownByTLH. Two such devices therefore
    // share one key, and if the first was filed under it, the second is read as an update of the
    // first.
    const OptionalEnum<IMediaSystemTypes::InputId> id = getInputIdForUI(element.IdForUI);
    Tolvane::InputDeviceImpl* device = m_inputDeviceSetter->getInputDevice(id);
    if (device != nullptr) {
        updateInputDevice_20(element, device, true);
        return;
    }
    device = m_inputDeviceSetter->addInputDevice(
        id, element.IdForPrinting != nullptr ? *element.IdForPrinting : "", type,
        getInstallationType(element.InstallationType), drawer);
    if (device == nullptr) {
        return;
    }
    dumpInputDevice(device, m_printerAddress);
    updateInputDevice_20(element, device, false);
    logInDev("}", m_printerAddress, 0);
}

// Compares the drawer's status with the one held and writes it if it differs or none is held. For
// a known drawer it then refreshes the input devices and tells the drawer's subscribers last, so
// they find the devices already up to date.
void qmowsRetrieval::updateDrawerSnapshot_20(const soap20::qmows2ns__Drawer& element,
                                             Tolvane::DrawerImpl* drawer, bool known) {
    OptionalBitset<7> status(0);
    if (element.Status != nullptr) {
        for (const std::string& flag : element.Status->StatusFlag) {
            // The flags are gathered by OR into one bit set. A flag that is no schema value adds
            // bit 0, so a drawer with a flag worth 4 and an unrecognised one ends at 5.
            status.bits |= getDrawerStatus(flag).bits;
        }
    }
    // True from the start, so a drawer that holds no snapshot yet gets its first one. An existing
    // snapshot replaces this with the result of the comparison.
    bool changed = true;
    if (IMediaSystemStatus::IDrawerSnapshot* current = drawer->getSnapshot()) {
        changed = current->getStatus() != status;
        // Each snapshot obtained in this class is given back through deleteSnapshot on its owner
        // once it has been read or written. The current one has to be used up by this point, as
        // the pointer must not be touched afterwards.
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
    // For a new drawer the caller has already read the input devices, and doing it again would
    // only repeat the comparison.
    if (!known) {
        return;
    }
    if (element.InputDeviceCollection != nullptr) {
        const soap20::qmows2ns__InputDeviceCollection& devices = *element.InputDeviceCollection;
        // The three lists get the same treatment, since the type of a known device is no longer
        // needed. The loop over their addresses compiles only while all three are of one type.
        for (const auto* list : {&devices.Roll, &devices.Sheet, &devices.Multi_sheet_tray}) {
            for (const soap20::qmows2ns__InputDevice& entry : *list) {
                Tolvane::InputDeviceImpl* device =
                    m_inputDeviceSetter->getInputDevice(getInputIdForUI(entry.IdForUI));
                // A device that is not held is passed over here. Creation happens in
                // addInputDevice_20, which is reached when the drawer itself is new.
                if (device != nullptr) {
                    updateInputDevice_20(entry, device, true);
                }
            }
        }
    }
    // Stands for the drawer's own status alone. Changes in the input devices are announced by
    // updateInputDevice_20 to the subscribers of the device concerned.
    if (changed) {
        drawer->notifySubscribers();
    }
}

// Margins and width limits go straight to the device on each read and do not count as a change.
// Everything else is first collected in locals and compared with the current snapshot; only if
// something differs, or no snapshot is held, is a snapshot written and, for a known device, the
// subscribers told.
void qmowsRetrieval::updateInputDevice_20(const soap20::qmows2ns__InputDevice& element,
                                          Tolvane::InputDeviceImpl* device, bool known) {
    if (element.Attributes == nullptr) {
        assertion(__LINE__, "Error: attributes not set in new input device!");
    } else {
        const soap20::qmows2ns__InputDeviceMargins* margins = element.Attributes->Margins;
        // The four margins are stored together or not at all. If one is absent, the device keeps
        // the margins it had and a warning is logged.
        if (margins != nullptr && margins->Top != nullptr && margins->Left != nullptr &&
            margins->Bottom != nullptr && margins->Right != nullptr) {
            device->setPaperMargins(getLength(margins->Top), getLength(margins->Left),
                                    getLength(margins->Bottom), getLength(margins->Right));
        } else {
            logInDev("Warning: attribute Margins not set in new input device", m_printerAddress, 2);
        }
        const soap20::qmows2ns__DeviceWidthLimits* limits = element.Attributes->WidthLimits;
        // As with the margins, one missing bound leaves both limits as they were.
        if (limits != nullptr && limits->Max != nullptr && limits->Min != nullptr) {
            device->setPaperLimits(getLength(limits->Max), getLength(limits->Min));
        } else {
            logInDev("Warning: attribute WidthLimits not set in new input device", m_printerAddress, 2);
        }
    }

    // This reference is held across all the comparisons below and given back just before the new
    // snapshot is obtained. It may be null, which is why each comparison tests it first.
    Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl* current = device->addSnapshotReferences(1);
    bool changed = false;

    OptionalBitset<28> status(0);
    if (element.Status != nullptr) {
        for (const std::string& flag : element.Status->StatusFlag) {
            status.bits |= getInputDeviceStatus(flag).bits;
        }
    }

    Tolvane::InputDeviceImpl::OutputTypeList outputs;
    if (element.CompatibleOutputTypes != nullptr) {
        for (const std::string& text : element.CompatibleOutputTypes->OutputType) {
            outputs.push_back(getOutputDeviceType(text));
        }
        // The list is compared as a whole with the one held. An element without
        // CompatibleOutputTypes is reported but is not a change by itself.
        if (current != nullptr) {
            const Tolvane::InputDeviceImpl::OutputTypeList held = current->getSupportedOutput();
            changed = changed || held != outputs;
        }
    } else {
        assertion(__LINE__, "Error: compatible outputs not set in input device!");
    }

    const auto* media = element.LoadedMediaCollection;
    // The first entry alone decides whether a medium is loaded; a missing or empty MediaTypeID
    // there counts as none. The order of the tests matters, because front() may not be called on
    // an empty list.
    const bool noMedia = media == nullptr || media->LoadedMedia.empty() ||
                         media->LoadedMedia.front().MediaTypeID == nullptr ||
                         media->LoadedMedia.front().MediaTypeID->empty();
    // A device without a medium has to say so through bit 1 or bit 6. Status 2 passes, as 2 & 66
    // is 2. Status 8 gives 8 & 66 = 0, is reported, and is replaced by 16, not 24: the other flags
    // are dropped. This has to precede the status comparison below, or the uncorrected value would
    // be compared with a corrected one and differ on each read.
    if (noMedia && (status.bits & (kNoMediaBit | kNotActiveBit)) == 0) {
        assertion(__LINE__, "Error: no loaded media provided for non empty input device!");
        status = OptionalBitset<28>(kInitializingBit);
    }

    MediaRecord record;
    if (media != nullptr) {
        for (const soap20::qmows2ns__LoadedMedia& entry : media->LoadedMedia) {
            record.medium = entry.MediaTypeID != nullptr ? *entry.MediaTypeID : "";
            // An absent thickness keeps the value of an earlier entry. With entries of 10 pages
            // and then none given, the record ends with the second medium and 10 pages.
            if (entry.Thickness != nullptr) {
                record.thickness = getLength(entry.Thickness);
            }
            // An absent width or remaining length becomes zero through getLength, so it does not
            // carry over from the entry before.
            record.width = getLength(entry.Width);
            record.length = getLength(entry.RemainingLength);
            if (entry.LoadedPages != nullptr) {
                record.pages = *entry.LoadedPages;
            }
        }
        if (current != nullptr) {
            // A snapshot without a media supply counts as a change, so the record read here gets
            // written. The supply is obtained from the current snapshot and is given back to it,
            // not to the device.
            IMediaSystemStatus::IMediaSupplySnapshot* supply = current->getMediaSupplySnapshot();
            if (supply == nullptr) {
                changed = true;
            } else {
                changed = changed || supply->getThickness() != record.thickness ||
                          supply->getMedium() != record.medium || supply->getWidth() != record.width ||
                          supply->getLength() != record.length || supply->getPages() != record.pages;
                current->deleteMediaSupplySnapshot(supply);
            }
        }
    } else {
        assertion(__LINE__, "Error: loaded media not set in input device!");
    }

    // An absent text is handed on as "", leaving the converter to decide what that means.
    const OptionalEnum<InputDeviceUserReportedStatus> reported =
        qmowsConverter::getInputDeviceUserReportedStatus(
            element.UserReportedStatus != nullptr ? *element.UserReportedStatus : "", m_printerAddress);
    if (current != nullptr) {
        // getStatus wants a property map as well; its content plays no part in the comparison.
        PropertyMap unused;
        changed = changed || current->getStatus(unused) != status || current->getReportedStatus() != reported;
    }

    std::vector<std::string> ids;
    if (element.CompatibleOutputIdForPrinting != nullptr) {
        ids = element.CompatibleOutputIdForPrinting->IdForPrinting;
    }
    // The search is made only if nothing has differed so far. Order is ignored: held A, B against
    // read B, A is no change. Equal sizes plus each read id being found prove the same set,
    // provided no id is listed twice.
    if (current != nullptr && !changed) {
        const std::vector<std::string> held = current->getCompatibleOutputDevicesId();
        changed =
            held.size() != ids.size() || std::any_of(ids.begin(), ids.end(), [&held](const std::string& id) {
                return std::find(held.begin(), held.end(), id) == held.end();
            });
    }

    if (current != nullptr) {
        // Given back before the next reference is obtained. No comparison with current may be
        // placed below this line.
        device->deleteSnapshot(current);
    } else {
        // Without a snapshot there was nothing to compare with, so the first reading has to be
        // stored whatever it holds.
        changed = true;
    }
    if (!changed) {
        return;
    }
    Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl* snapshot = device->addSnapshotReferences(1);
    if (snapshot == nullptr) {
        return;
    }
    // The local list is handed over for a swap and may come back with other content, so it must
    // not be read after this call. The comparison with it is finished by now.
    snapshot->swapSupportedOutput(outputs);
    Tolvane::InputDeviceImpl::MediaSupplySnapshotImpl* supply = snapshot->getMediaSupplySnapshotForUpdate();
    if (supply != nullptr) {
        supply->setMedium(record.medium);
        supply->setWidth(record.width);
        supply->setLength(record.length);
        supply->setThickness(record.thickness);
        supply->setPages(record.pages);
    }
    snapshot->setReportedStatus(reported);
    snapshot->setStatus(status);
    snapshot->setCompatibleOutputDevicesId(ids);
    dumpInputDeviceSnapshot(snapshot, known, m_printerAddress);
    // Subscribers are told after all values are in place and while the snapshot is still held. A
    // device that was just created has no announcement made here.
    if (known) {
        device->notifySubscribers();
    }
    device->deleteSnapshot(snapshot);
}

// ---- output devices and outbins ----

void qmowsRetrieval::updateOutputDevice_20(const soap20::qmows2ns__OutputDevice& element,
                                           OptionalEnum<IMediaSystemTypes::OutputDeviceType> type) {
    // Same scheme as for input devices: a known id is refreshed, a new one is created first. The
    // type from the list is used at creation alone, so a device keeps its first type even if a
    // later document lists it under another kind.
    const OptionalEnum<IMediaSystemTypes::OutputId> id = getOutputIdForUI(element.IdForUI);
    Tolvane::OutputDeviceImpl* device = m_outputDeviceSetter->getOutputDevice(id);
    if (device != nullptr) {
        updateOutputDeviceSnapshot_20(element, device, true);
        return;
    }
    device = m_outputDeviceSetter->addOutputDevice(
        id, element.IdForPrinting != nullptr ? *element.IdForPrinting : "", type,
        getInstallationType(element.InstallationType));
    if (device == nullptr) {
        return;
    }
    dumpOutputDevice(device, m_printerAddress);
    // The flag false keeps the first reading from notifying subscribers. The closing brace is
    // logged after the snapshot has been dumped.
    updateOutputDeviceSnapshot_20(element, device, false);
    logOutDev("}", m_printerAddress, 0);
}

// Works in a fixed order: identification, outbins and their media, folder properties, outbin
// snapshots, then the device's own status. The early steps write directly and report whether
// something changed; the device snapshot is written at the end if one of them did or if its own
// values differ.
void qmowsRetrieval::updateOutputDeviceSnapshot_20(const soap20::qmows2ns__OutputDevice& element,
                                                   Tolvane::OutputDeviceImpl* device, bool known) {
    // Identification is overwritten on each read where it is present and does not count as a
    // change. Absent texts are stored as empty strings.
    if (const soap20::qmows2ns__OutputDeviceIdentification* identification = element.Identification) {
        auto text = [](const std::string* value) { return value != nullptr ? *value : std::string(); };
        std::string manufacturer = text(identification->Manufacturer), model = text(identification->Model),
                    vendor = text(identification->Vendor), partNumber = text(identification->PartNumber),
                    serialNumber = text(identification->SerialNumber),
                    fwVersion = text(identification->FWVersion);
        static_cast<Tolvane::OutputDeviceImpl::OutputDeviceIdentificationImpl*>(device->getIdentification())
            ->setFields(manufacturer, model, vendor, partNumber, serialNumber, fwVersion);
        auto* held = static_cast<Tolvane::OutputDeviceImpl::OutputDeviceIdentificationImpl*>(
            device->getIdentification());
        if (identification->SupportedLocale.empty()) {
            logOutDev("Warning: locales not set in new output device", m_printerAddress, 2);
        }
        for (const std::string& locale : identification->SupportedLocale) {
            held->addSupportedLocale(getLocale(locale));
        }
    }
    // The media restriction of the whole device, which applies to an outbin that carries no
    // collection of its own.
    const std::string deviceMedia = joinedMedia(element.RestrictedCompatibleMediaCollection);

    bool changed = false;
    if (element.OutBins == nullptr) {
        logOutDev("Error: outbins not set in output device!", m_printerAddress, 3);
    } else {
        for (const soap20::qmows2ns__OutBin& outbin : element.OutBins->OutBin) {
            // The call stands left of the || on purpose. The other way round, the first outbin
            // with a change would keep the following ones from being created or updated.
            changed = updateOutbin_20(device, outbin, deviceMedia) || changed;
        }
    }

    // Kept until the device's own values have been compared. The outbins exist by now, while their
    // statuses have not yet been overwritten.
    Tolvane::OutputDeviceImpl::OutputDeviceSnapshotImpl* current = device->acquireSnapshot(1);

    // The type stored with the device decides, not the list the element came from, so these two
    // can disagree.
    const bool isFolder = device->getType().value == IMediaSystemTypes::OutputDeviceTypeFolder;
    FolderProperties folderRecord;
    int32_t remainingTabs = 0;
    // As in the outbin loop, the reader is called before the ||, since it also fills folderRecord
    // and remainingTabs, which are stored further down whatever caused the change.
    if (isFolder) {
        // The Folder list parses into folders; a device filed as a folder but
        // listed under another kind has no folder elements.
        changed = readFolder_20(dynamic_cast<const soap20::qmows2ns__Folder*>(&element), device, current,
                                folderRecord, remainingTabs) ||
                  changed;
    }
    dumpOutputDeviceInstalledInfo(device, m_printerAddress);

    // The outbin snapshots are written in place: their statuses before the
    // write are what tells a change.
    bool outbinStatusChanged = false;
    if (element.OutBins != nullptr) {
        for (const soap20::qmows2ns__OutBin& entry : element.OutBins->OutBin) {
            // The loop above has added the outbins of this same element, so a lookup that fails
            // here is unexpected. That entry is reported and skipped and the others are still
            // read.
            Tolvane::OutbinImpl* outbin = device->getOutbin(getOutbinIdForUI(entry.IdForUI));
            if (outbin == nullptr) {
                assertion(__LINE__, "Error: unexpected outbin in output device!");
                continue;
            }
            PropertyMap unused;
            Tolvane::OutbinImpl::OutbinSnapshotImpl* before = outbin->acquireSnapshot();
            // The status is copied, so it outlives the snapshot given back on the next line. Held
            // against the status after the write, it shows whether this outbin changed.
            const OutbinStatusSet held = before->getStatus(unused);
            outbin->deleteSnapshot(before);
            updateOutbinSnapshot_20(entry, outbin);
            Tolvane::OutbinImpl::OutbinSnapshotImpl* after = outbin->acquireSnapshot();
            // Accumulates over all outbins: a later outbin without a change does not reset what an
            // earlier one found.
            outbinStatusChanged = outbinStatusChanged || after->getStatus(unused) != held;
            outbin->deleteSnapshot(after);
        }
    }

    OptionalBitset<31> status(0);
    if (element.Status != nullptr) {
        for (const std::string& flag : element.Status->StatusFlag) {
            // Flags are joined by OR as for drawers, and an unrecognised one contributes bit 0.
            status.bits |= getOutputDeviceStatus(flag).bits;
        }
    }
    const OptionalEnum<OutputDeviceUserReportedStatus> reported =
        qmowsConverter::getOutputDeviceUserReportedStatus(m_session->getTreeContext(),
                                                          element.UserReportedStatus, m_printerAddress);
    const Tolvane::OutputDeviceImpl::Severity severity = getSeverityUserReportedStatus(
        m_session->getTreeContext(),
        element.UserReportedSeverity != nullptr ? *element.UserReportedSeverity : "", m_printerAddress);
    // These comparisons are skipped once something is known to differ. The outbins are checked in
    // two ways: by the before and after statuses collected above, and by what the device snapshot
    // itself says about them.
    if (current != nullptr && !changed) {
        PropertyMap unused;
        changed = current->getStatus(unused) != status || outbinStatusChanged ||
                  !current->isOutbinStatusUnchanged() || current->getUserReportedStatus() != reported ||
                  current->getSeverityUserReportedStatus() != severity;
    }
    // The last use of the old snapshot. A device that had none is written in any case.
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
    snapshot->setUserReportedStatus(reported);
    snapshot->setSeverityUserReportedStatus(severity);
    // Dynamic properties take no part in the comparison, so they are stored together with some
    // other change. When the element has none, the properties in the snapshot are not touched.
    if (element.DynamicProperties != nullptr) {
        snapshot->setDynamicProperties(qmowsConverter::fromSchemaToTL(
            m_session->getTreeContext(), *element.DynamicProperties, m_printerAddress));
    }
    // The outbins were written in place earlier; this lets the device snapshot take up their new
    // state before it is dumped and before subscribers look at it.
    snapshot->refreshOutbinSnapshots();
    if (isFolder) {
        // Stays 0 if the folder did not report its remaining tabs.
        snapshot->setRemainingTabs(remainingTabs);
        device->setFolderProperties(folderRecord);
    }
    dumpOutputDeviceSnapshot(snapshot, known, m_printerAddress);
    // Comes after the folder properties are set, so a subscriber of a folder finds snapshot and
    // properties from the same document.
    if (known) {
        device->notifySubscribers();
    }
    device->deleteSnapshot(snapshot);
}

// Creates or finds the outbin, writes its working parameters and static properties, and returns
// whether its media restriction changed. That is the one value here that makes the device count as
// changed.
bool qmowsRetrieval::updateOutbin_20(Tolvane::OutputDeviceImpl* device,
                                     const soap20::qmows2ns__OutBin& element,
                                     const std::string& deviceMedia) {
    const OptionalEnum<IMediaSystemTypes::OutbinId> id = getOutbinIdForUI(element.IdForUI);
    Tolvane::OutbinImpl* outbin =
        device->addOutbin(element.IdForPrinting != nullptr ? *element.IdForPrinting : "", id,
                          getInstallationType(element.InstallationType));
    // Adding is tried first. A null result is followed by a lookup, which finds an outbin that was
    // already there; null from both is asserted and the entry is left out.
    if (outbin == nullptr) {
        outbin = device->getOutbin(id);
    }
    if (outbin == nullptr) {
        TLAssert(__LINE__, __FILE__, "0");
        return false;
    }
    auto* parameters =
        static_cast<Tolvane::OutbinImpl::OutbinWorkingParametersImpl*>(outbin->getWorkingParameters());
    // Copied before setWorkingParameters overwrites it, as the comparison at the end needs the old
    // text.
    const std::string oldMedia = parameters->getRestrictedCompatibleMedia();
    std::string newMedia;
    if (const soap20::qmows2ns__OutBinWorkingParameters* working = element.WorkingParameters) {
        auto limits = [this](const soap20::qmows2ns__DeviceWidthLimits* range) {
            Tolvane::OutbinImpl::OutbinWorkingParametersImpl::Limits out;
            // present separates a range that was not given from one whose bounds are zero, since
            // getLength turns an absent bound into zero too.
            out.present = range != nullptr;
            if (range != nullptr) {
                out.min = getLength(range->Min);
                out.max = getLength(range->Max);
            }
            return out;
        };
        // A collection on the outbin wins over that of the device even if it is empty. With device
        // media "A,B", an outbin without a collection gets "A,B", while one with an empty
        // collection gets "".
        newMedia = element.RestrictedCompatibleMediaCollection != nullptr
                       ? joinedMedia(element.RestrictedCompatibleMediaCollection)
                       : deviceMedia;
        // Absent switches count as false and an absent capacity as 0.
        parameters->setWorkingParameters(
            limits(working->PaperWidthLimits), limits(working->PaperLengthLimits),
            working->CollectsFacingUp != nullptr && *working->CollectsFacingUp,
            working->SupportsManualMode != nullptr && *working->SupportsManualMode,
            working->CapacityInSheets != nullptr ? *working->CapacityInSheets : 0, newMedia);
    }
    if (element.StaticProperties != nullptr) {
        outbin->setStaticProperties(qmowsConverter::fromSchemaToTL(
            m_session->getTreeContext(), *element.StaticProperties, m_printerAddress));
    }
    // Compares sets of names, not texts, so a document that merely lists the media in another
    // order causes no change.
    return mediaListsDiffer(newMedia, oldMedia);
}

// Writes status and dynamic properties into the snapshot without comparing. The caller reads the
// status before and after this call to find out whether it changed.
void qmowsRetrieval::updateOutbinSnapshot_20(const soap20::qmows2ns__OutBin& element,
                                             Tolvane::OutbinImpl* outbin) {
    OutbinStatusSet status(0);
    if (element.Status != nullptr) {
        for (const std::string& flag : element.Status->StatusFlag) {
            status.bits |= getOutbinStatus(flag).bits;
        }
    }
    Tolvane::OutbinImpl::OutbinSnapshotImpl* snapshot = outbin->acquireSnapshot();
    snapshot->setStatus(status);
    if (element.DynamicProperties != nullptr) {
        snapshot->setDynamicProperties(qmowsConverter::fromSchemaToTL(
            m_session->getTreeContext(), *element.DynamicProperties, m_printerAddress));
    }
    outbin->deleteSnapshot(snapshot);
}

// Tells whether two comma-joined lists name different media. "A,B" and "B,A" are equal, "A,B" and
// "A,C" differ, and "" against "A" differs by size, 0 against 1. The one-way search is enough
// because the sizes match and a list is expected to name a medium once.
bool qmowsRetrieval::mediaListsDiffer(const std::string& first, const std::string& second) {
    const std::vector<std::string> a = splitMedia(first);
    const std::vector<std::string> b = splitMedia(second);
    return a.size() != b.size() || std::any_of(a.begin(), a.end(), [&b](const std::string& name) {
               return std::find(b.begin(), b.end(), name) == b.end();
           });
}

// ---- text conversions ----

OptionalEnum<MediaSystemStatus> qmowsRetrieval::getMediaSystemStatus(const std::string* text) const {
    // Left without a value because it is read only after a successful lookup. The null test comes
    // first in the condition, as the text is dereferenced in the second part. The other converters
    // with a local code and a pointer follow the same pattern.
    soap20::qmows2ns__MediaSystemStatusFlagValues code;
    if (text == nullptr || !lookUpSchemaText(m_session->getTreeContext(), *text,
                                             soap20::soap_s2qmows2ns__MediaSystemStatusFlagValues,
                                             soap20::soap_qmows2ns__MediaSystemStatusFlagValues2s, code)) {
        // The fallback is a set value that means unknown, not an unset one. A missing and an
        // unrecognised text cannot be told apart afterwards.
        return OptionalEnum<MediaSystemStatus>(true, MediaSystemStatusUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Gives the key for finding and creating input devices, so creation and refresh both have to go
// through it to arrive at the same device.
OptionalEnum<IMediaSystemTypes::InputId> qmowsRetrieval::getInputIdForUI(const std::string* text) const {
    soap20::qmows2ns__InputIdValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text, soap20::soap_s2qmows2ns__InputIdValues,
                          soap20::soap_qmows2ns__InputIdValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::InputId>(true, IMediaSystemTypes::InputIdUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Shared by input devices, output devices and outbins. An absent or unrecognised text becomes
// InstallationTypeUnknownByTLH.
OptionalEnum<IMediaSystemTypes::InstallationType> qmowsRetrieval::getInstallationType(
    const std::string* text) const {
    soap20::qmows2ns__MediaSystemInstallationTypeValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text,
                          soap20::soap_s2qmows2ns__MediaSystemInstallationTypeValues,
                          soap20::soap_qmows2ns__MediaSystemInstallationTypeValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::InstallationType>(
            true, IMediaSystemTypes::InstallationTypeUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Converts the compatible output types of an input device. An unrecognised text still yields an
// entry, so the resulting list is as long as the one in the document.
OptionalEnum<IMediaSystemTypes::OutputDeviceType> qmowsRetrieval::getOutputDeviceType(
    const std::string& text) const {
    soap20::qmows2ns__OutputDeviceTypeValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__OutputDeviceTypeValues,
                          soap20::soap_qmows2ns__OutputDeviceTypeValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::OutputDeviceType>(
            true, IMediaSystemTypes::OutputDeviceTypeUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Converts one flag; the caller joins the bits. The fallback is value 1, bit 0, so an unrecognised
// flag remains visible in the joined status instead of vanishing as 0 would.
OptionalBitset<7> qmowsRetrieval::getDrawerStatus(const std::string& text) const {
    soap20::qmows2ns__DrawerStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__DrawerStatusFlagValues,
                          soap20::soap_qmows2ns__DrawerStatusFlagValues2s, code)) {
        return OptionalBitset<7>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// The result can hold the bits tested in updateInputDevice_20. The fallback 1 is not among them,
// as 1 & 66 is 0, so an unrecognised flag does not excuse missing media.
OptionalBitset<28> qmowsRetrieval::getInputDeviceStatus(const std::string& text) const {
    soap20::qmows2ns__InputDeviceStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text,
                          soap20::soap_s2qmows2ns__InputDeviceStatusFlagValues,
                          soap20::soap_qmows2ns__InputDeviceStatusFlagValues2s, code)) {
        return OptionalBitset<28>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Converts to microns, using the unit named in the element. An absent dimension or an unrecognised
// unit gives zero, so callers that must tell absent from zero test the pointer themselves first.
Length qmowsRetrieval::getLength(const soap20::qmows2ns__Dimension* dimension) const {
    soap20::qmows2ns__UnitValues unit;
    if (dimension == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), dimension->Unit, soap20::soap_s2qmows2ns__UnitValues,
                          soap20::soap_qmows2ns__UnitValues2s, unit)) {
        return Length(0.0, 0.0);
    }
    return qmowsConverter::fromDimensionToMicrons(*dimension, unit, m_printerAddress);
}

}  // namespace WebServiceHost

namespace WebServiceHost {

// Gives the key for output devices. Devices with a missing or unrecognised text all get
// OutputIdUnknownByTLH and so look up the same entry.
OptionalEnum<IMediaSystemTypes::OutputId> qmowsRetrieval::getOutputIdForUI(const std::string* text) const {
    soap20::qmows2ns__OutputIdValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text, soap20::soap_s2qmows2ns__OutputIdValues,
                          soap20::soap_qmows2ns__OutputIdValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::OutputId>(true, IMediaSystemTypes::OutputIdUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Used for creating outbins, for finding them again when their snapshots are written, and for the
// outbin of a folding style. Its fallback is OutbinIdNoValue, not an unknown value as for the
// devices.
OptionalEnum<IMediaSystemTypes::OutbinId> qmowsRetrieval::getOutbinIdForUI(const std::string* text) const {
    soap20::qmows2ns__OutbinIdValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text, soap20::soap_s2qmows2ns__OutbinIdValues,
                          soap20::soap_qmows2ns__OutbinIdValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::OutbinId>(true, IMediaSystemTypes::OutbinIdNoValue);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// One flag of an output device; bit 0 stands for a text that is no schema value.
OptionalBitset<31> qmowsRetrieval::getOutputDeviceStatus(const std::string& text) const {
    soap20::qmows2ns__OutputDeviceStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text,
                          soap20::soap_s2qmows2ns__OutputDeviceStatusFlagValues,
                          soap20::soap_qmows2ns__OutputDeviceStatusFlagValues2s, code)) {
        return OptionalBitset<31>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// One flag of an outbin, joined with the others in updateOutbinSnapshot_20. An unrecognised text
// gives bit 0.
OptionalBitset<11> qmowsRetrieval::getOutbinStatus(const std::string& text) const {
    soap20::qmows2ns__OutbinStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__OutbinStatusFlagValues,
                          soap20::soap_qmows2ns__OutbinStatusFlagValues2s, code)) {
        return OptionalBitset<11>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

}  // namespace WebServiceHost

namespace WebServiceHost {

namespace {

// A text of a second-generation list converted; fallback for an absent text
// or one that is no schema value.
template <class Code, class Result>
Result fromText(struct soap* soap, const std::string* text, int (*toCode)(struct soap*, const char*, Code*),
                const char* (*toText)(struct soap*, Code), Result fallback, const std::string& printer) {
    // Code is deduced from the two conversion functions and Result from the fallback, so the pair
    // must belong to the same schema type. Code also selects the fromSchemaToTL overload. The
    // variable is read only when the lookup succeeded.
    Code code;
    if (text == nullptr || !lookUpSchemaText(soap, *text, toCode, toText, code)) {
        return fallback;
    }
    return qmowsConverter::fromSchemaToTL(code, printer);
}

}  // namespace

// ---- cutting devices and cutter modules ----

void qmowsRetrieval::addCuttingDevice_20(const soap20::qmows2ns__CuttingDevice& element) {
    // A known cutting device is updated and its subscribers are told of a change; a new one is
    // created with its limits and then filled by the same two update methods.
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id =
        getCuttingDeviceIdentifier(element.Id);
    // Unlike the drawers' input devices and the output devices, a cutting device with a missing or
    // unrecognised id is refused, so no entry is made under the unknown identifier.
    if (id.value == IMediaSystemStatus::CuttingDeviceIdentifierUnknownByTLH) {
        assertion(__LINE__, "qmowsRetrieval::addCuttingDevice_20: invalid CuttingDevice id " +
                                (element.Id != nullptr ? *element.Id : std::string()));
        return;
    }
    Tolvane::CuttingDeviceImpl* device = m_cuttingDeviceSetter->getCuttingDevice(id);
    if (device != nullptr) {
        // Both results are taken into variables first. Calling the methods inside the || would
        // skip the cutter modules as soon as the device itself had changed. Subscribers get one
        // notice for both.
        const bool deviceChanged = updateCuttingDevice_20(element, device);
        const bool modulesChanged = updateCuttingDeviceCutterModules_20(element, device);
        if (deviceChanged || modulesChanged) {
            device->notifySubscribers();
        }
        return;
    }
    // Zero stands for a limit that is not given. Limits and type are passed at creation, and an
    // update of a known device does not read them.
    CuttingDevicePhysicalLimits limits{Length(0.0, 0.0), Length(0.0, 0.0), Length(0.0, 0.0)};
    if (const soap20::qmows2ns__CuttingDevicePhysicalLimits* physical = element.PhysicalLimits) {
        limits.minLeftWasteWidth = getLength(physical->MinimumLeftWasteWidth);
        limits.minRightWasteWidth = getLength(physical->MinimumRightWasteWidth);
        limits.minPageWidth = getLength(physical->MinimumPageWidth);
    }
    device = m_cuttingDeviceSetter->addCuttingDevice(id, getCuttingDeviceType(element.Type), id.toString(""),
                                                     limits);
    if (device == nullptr) {
        assertion(__LINE__,
                  "qmowsRetrieval::addCuttingDevice_20: could not add cutting device, exists already? " +
                      id.toString(""));
        return;
    }
    // The results are dropped, since a new device is not announced to subscribers here. The dump
    // follows both calls so that it can show the state and modules just read.
    updateCuttingDevice_20(element, device);
    updateCuttingDeviceCutterModules_20(element, device);
    dumpCuttingDevice(device, m_printerAddress);
}

// Collects the values of the element, compares them with the current snapshot and overwrites it in
// place if they differ. Returns whether they did and leaves the notice to the caller, which also
// has the modules to consider.
bool qmowsRetrieval::updateCuttingDevice_20(const soap20::qmows2ns__CuttingDevice& element,
                                            Tolvane::CuttingDeviceImpl* device) {
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceState> state = getCuttingDeviceState(element.State);
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> reported =
        getCuttingDeviceUserReportedStatus(element.UserReportedStatus);
    const Tolvane::CuttingDeviceImpl::Severity severity = getSeverityUserReportedStatus(
        m_session->getTreeContext(),
        element.UserReportedSeverity != nullptr ? *element.UserReportedSeverity : "", m_printerAddress);
    OptionalBitset<6> status(0);
    if (element.Status != nullptr) {
        for (const std::string& flag : element.Status->StatusFlag) {
            status.bits |= getCuttingDeviceStatus(flag).bits;
        }
    }
    std::vector<CuttingDeviceError> errors;
    if (element.Errors != nullptr) {
        for (const soap20::qmows2ns__CutterErrorInfo& info : element.Errors->CutterErrorInfo) {
            CuttingDeviceError error;
            // An error entry without a code is kept with code 0, and absent texts become "", so
            // the list has as many entries as the document.
            error.code = info.Code != nullptr ? static_cast<uint64_t>(*info.Code) : 0;
            error.customer = info.CustomerCode != nullptr ? *info.CustomerCode : "";
            error.l10n = info.LocalizationKey != nullptr ? *info.LocalizationKey : "";
            errors.push_back(error);
        }
    }
    // A scratch snapshot that exists just for the comparison below. A value added to the snapshot
    // has to be set here and also in the block that writes current, or the two would differ on
    // each read.
    Tolvane::CuttingDeviceImpl::CuttingDeviceSnapshotImpl read(device);
    read.setState(state);
    read.setUserReportedStatus(reported);
    read.setSeverity(severity);
    read.setStatus(status);
    read.setErrors(errors);
    Tolvane::CuttingDeviceImpl::CuttingDeviceSnapshotImpl* current = device->addSnapshotReferences(1);
    const bool changed = *current != read;
    if (changed) {
        current->setState(state);
        current->setUserReportedStatus(reported);
        current->setSeverity(severity);
        current->setStatus(status);
        // The last use of errors, so it can be moved. The scratch snapshot was filled from it
        // earlier, and nothing may read it after this.
        current->setErrors(std::move(errors));
    }
    device->deleteSnapshot(current);
    return changed;
}

// Brings the modules of a cutting device in line with the document and returns whether a module's
// snapshot was written. An absent collection leaves the module list alone, while an empty one goes
// through to setCutterModules with an empty list.
bool qmowsRetrieval::updateCuttingDeviceCutterModules_20(const soap20::qmows2ns__CuttingDevice& element,
                                                         Tolvane::CuttingDeviceImpl* device) {
    if (element.CutterModuleCollection == nullptr) {
        return false;
    }
    bool changed = false;
    // Collects the modules in document order. It also serves to recognise an id listed twice.
    std::vector<Tolvane::CuttingDeviceImpl::CutterModuleImpl*> modules;
    for (const soap20::qmows2ns__CutterModule& entry : element.CutterModuleCollection->CutterModule) {
        // Starts out unset and stays so if the entry has no Id. The lookup is made with it all the
        // same.
        OptionalEnum<CutterModuleIdentifier> id(false, CutterModuleIdentifierUnknownByTLH);
        if (entry.Id != nullptr) {
            fromString(id, *entry.Id, "");
        }
        // A module listed before, also one a later document dropped, is
        // the same module: its snapshot is replaced, not added again.
        Tolvane::CuttingDeviceImpl::CutterModuleImpl* module = device->getCutterModule(id);
        // Has to be noted before the module is created, because it later decides between adding a
        // snapshot to the device and replacing one.
        const bool isNew = module == nullptr;
        if (isNew) {
            module = device->addCutterModule(id);
        }
        // Skips an entry whose module could not be created, and a second entry for a module
        // already handled. For a repeated id the first entry thus wins.
        if (module == nullptr || std::find(modules.begin(), modules.end(), module) != modules.end()) {
            continue;
        }
        const OptionalEnum<IMediaSystemStatus::CutterModuleState> state = getCutterModuleState(entry.State);
        OptionalBitset<3> status(0);
        if (entry.Status != nullptr) {
            for (const std::string& flag : entry.Status->StatusFlag) {
                status.bits |= getCutterModuleStatus(flag).bits;
            }
        }
        // Reported status and severity are read with fromString and start as unset, so an absent
        // text leaves them without a value. State and status flags go through the schema lookup
        // and get a set fallback.
        OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues> reported(
            false, IMediaSystemStatus::CutterModuleUserReportedUnknownByTLH);
        if (entry.UserReportedStatus != nullptr) {
            fromString(reported, *entry.UserReportedStatus, "");
        }
        Tolvane::CuttingDeviceImpl::Severity severity(false, ISeverityUserReportedStatus::UnknownByTLH);
        if (entry.UserReportedSeverity != nullptr) {
            fromString(severity, *entry.UserReportedSeverity, "");
        }
        auto* snapshot =
            static_cast<Tolvane::CuttingDeviceImpl::CutterModuleSnapshotImpl*>(module->getSnapshot());
        const bool differs = snapshot->getStatus() != status || snapshot->getState() != state ||
                             snapshot->getUserReportedStatus() != reported ||
                             snapshot->getSeverity() != severity;
        // A new module is written even if its values equal those of a fresh snapshot, because its
        // snapshot still has to be added to that of the device.
        if (isNew || differs) {
            snapshot->setState(state);
            snapshot->setStatus(status);
            snapshot->setUserReportedStatus(reported);
            snapshot->setSeverity(severity);
            changed = true;
            // The device snapshot refers to module snapshots of its own accord, so it has to be
            // told of the one just written. It is obtained for this step alone and given back
            // below.
            Tolvane::CuttingDeviceImpl::CuttingDeviceSnapshotImpl* deviceSnapshot =
                device->addSnapshotReferences(1);
            if (isNew) {
                deviceSnapshot->addCutterModuleSnapshot(snapshot);
            } else if (!deviceSnapshot->replaceCutterModuleSnapshot(snapshot)) {
                // The module was known, so the device snapshot was expected to hold an entry for
                // it. The case is reported and the loop goes on with the next module.
                reportAssertionPlain(
                    __FILE__, __LINE__,
                    "FATAL: qmowsRetrieval::updateCuttingDeviceCutterModules_20: call to "
                    "replaceCutterModuleSnapshot did not find an existing snapshot for replacement");
            }
            device->deleteSnapshot(deviceSnapshot);
        }
        // Given back on both paths, written or not. The module joins the list even without a
        // change, otherwise it would be missing from the list set below.
        module->deleteSnapshot(snapshot);
        modules.push_back(module);
    }
    // The whole list is replaced on each read that has a collection, so modules this document no
    // longer names are left out of it.
    device->setCutterModules(modules);
    return changed;
}

// The unknown result is what addCuttingDevice_20 tests in order to refuse an entry.
OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> qmowsRetrieval::getCuttingDeviceIdentifier(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CuttingDeviceIdentifierValues,
                    soap20::soap_qmows2ns__CuttingDeviceIdentifierValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier>(
                        true, IMediaSystemStatus::CuttingDeviceIdentifierUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceType> qmowsRetrieval::getCuttingDeviceType(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CuttingDeviceTypeValues,
                    soap20::soap_qmows2ns__CuttingDeviceTypeValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceType>(
                        true, IMediaSystemStatus::CuttingDeviceTypeUnknownByTLH),
                    m_printerAddress);
}

// A missing state reads as unknown, so a state that disappears from the document counts as a
// change against a known one held before.
OptionalEnum<IMediaSystemStatus::CuttingDeviceState> qmowsRetrieval::getCuttingDeviceState(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CuttingDeviceStateValues,
                    soap20::soap_qmows2ns__CuttingDeviceStateValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceState>(
                        true, IMediaSystemStatus::CuttingDeviceStateUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemStatus::CutterModuleState> qmowsRetrieval::getCutterModuleState(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CutterModuleStateValues,
                    soap20::soap_qmows2ns__CutterModuleStateValues2s,
                    OptionalEnum<IMediaSystemStatus::CutterModuleState>(
                        true, IMediaSystemStatus::CutterModuleStateUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>
qmowsRetrieval::getCuttingDeviceUserReportedStatus(const std::string* text) const {
    return fromText(m_session->getTreeContext(), text,
                    soap20::soap_s2qmows2ns__CuttingDeviceUserReportedStatusValues,
                    soap20::soap_qmows2ns__CuttingDeviceUserReportedStatusValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>(
                        true, IMediaSystemStatus::CuttingDeviceUserReportedUnknownByTLH),
                    m_printerAddress);
}

// fromText takes a pointer, hence the address of the reference, which cannot be null. The fallback
// thus stands for an unrecognised flag alone and gives bit 0.
OptionalBitset<6> qmowsRetrieval::getCuttingDeviceStatus(const std::string& text) const {
    return fromText(
        m_session->getTreeContext(), &text, soap20::soap_s2qmows2ns__CuttingDeviceStatusFlagValues,
        soap20::soap_qmows2ns__CuttingDeviceStatusFlagValues2s, OptionalBitset<6>(1), m_printerAddress);
}

// Like the device flags, with bit 0 for an unrecognised text, joined per module by the caller.
OptionalBitset<3> qmowsRetrieval::getCutterModuleStatus(const std::string& text) const {
    return fromText(m_session->getTreeContext(), &text, soap20::soap_s2qmows2ns__CutterModuleStatusFlagValues,
                    soap20::soap_qmows2ns__CutterModuleStatusFlagValues2s, OptionalBitset<3>(1),
                    m_printerAddress);
}

}  // namespace WebServiceHost

namespace WebServiceHost {

OptionalEnum<ITolvane::Language> qmowsRetrieval::getLocale(const std::string& text) const {
    // The start value matters because the result of the lookup is ignored: if the lookup fails and
    // leaves code alone, the undefined value is what gets converted. Every locale text thereby
    // yields an entry.
    soap20::qmows2ns__LanguageAndCountryValues code = soap20::qmows2ns__LanguageAndCountryValues__undefined;
    lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__LanguageAndCountryValues,
                     soap20::soap_qmows2ns__LanguageAndCountryValues2s, code);
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

}  // namespace WebServiceHost

namespace WebServiceHost {

// ---- folders ----

bool qmowsRetrieval::readFolder_20(const soap20::qmows2ns__Folder* folder, Tolvane::OutputDeviceImpl* device,
                                   IMediaSystemStatus::IOutputDeviceSnapshot* current,
                                   FolderProperties& record, int32_t& remainingTabs) {
    // Fills record and remainingTabs from the folder and returns whether folding styles or tabs
    // differ from what is held. The caller passes null when the element is not a folder, which
    // ends up in the same branch as absent properties.
    const soap20::qmows2ns__FolderProperties* properties =
        folder != nullptr ? folder->FolderProperties : nullptr;
    // Beyond this test folder is known to be non-null, which the access to FolderStatus further
    // down relies on. On return, record and remainingTabs keep the caller's initial values.
    if (properties == nullptr) {
        assertion(__LINE__, "Error: folder properties not set in folder device!");
        return false;
    }
    const soap20::qmows2ns__FolderPhysicalLimits* limits = properties->PhysicalLimits;
    if (limits == nullptr) {
        // The five required limits are stored together or not at all. The minimum time between
        // pages and the restricted lengths are optional, but they too are read only when the five
        // are present.
        assertion(__LINE__, "Error: physical limits not present in folder device!");
    } else if (limits->MinPacketWidth == nullptr || limits->MaxPacketWidth == nullptr ||
               limits->MinCrossFoldLength == nullptr || limits->MaxCrossFoldLength == nullptr ||
               limits->MaxMarginWidth == nullptr) {
        assertion(__LINE__, "Error: missing some physical limits in folder device!");
    } else {
        record.minPacketWidth = getLength(limits->MinPacketWidth);
        record.maxPacketWidth = getLength(limits->MaxPacketWidth);
        record.minCrossFoldLength = getLength(limits->MinCrossFoldLength);
        record.maxCrossFoldLength = getLength(limits->MaxCrossFoldLength);
        record.maxMarginWidth = getLength(limits->MaxMarginWidth);
        record.minInterPageTimeInMs = limits->MinInterPageTimeInMs != nullptr
                                          ? static_cast<uint32_t>(*limits->MinInterPageTimeInMs)
                                          : 0;
        if (limits->RestrictedCustomCrossFoldLengths != nullptr) {
            for (const soap20::qmows2ns__Dimension& length :
                 limits->RestrictedCustomCrossFoldLengths->Dimension) {
                // The loop has an element, not a pointer, so its address is passed. An
                // unrecognised unit adds a zero length instead of shortening the list.
                record.restrictedCustomCrossFoldLengths.push_back(getLength(&length));
            }
        }
    }
    if (properties->FinishingUnitCollection == nullptr) {
        assertion(__LINE__, "Error: finishing units collection not present in folder device!");
    } else {
        for (const soap20::qmows2ns__FolderFinishingUnit& unit :
             properties->FinishingUnitCollection->FinishingUnit) {
            // A unit without an Id is filed under 0, the same number a unit with Id 0 has.
            // Diagnostics below are handled the same way.
            record.finishingUnits.push_back(
                FinishingUnit{unit.Id != nullptr ? *unit.Id : 0, getFinishingUnitType(unit.Name)});
        }
    }
    if (properties->DiagnosticCollection == nullptr) {
        assertion(__LINE__, "Error: diagnostics not present in folder device!");
    } else {
        for (const soap20::qmows2ns__FolderDiagnostic& diagnostic :
             properties->DiagnosticCollection->Diagnostic) {
            record.diagnostics.push_back(
                FolderDiagnostic{diagnostic.Id != nullptr ? *diagnostic.Id : 0,
                                 diagnostic.Name != nullptr ? *diagnostic.Name : ""});
        }
    }
    bool changed = false;
    if (folder->FolderStatus != nullptr && folder->FolderStatus->RemainingTabs != nullptr) {
        // Written for the caller even if no snapshot is held. The comparison needs one, and
        // without it the caller treats the device as changed anyway. Held 5 and read 4 gives a
        // change.
        remainingTabs = *folder->FolderStatus->RemainingTabs;
        changed = current != nullptr && current->getRemainingTabs() != remainingTabs;
    }
    // Has to run before the comparison on the next line, which looks at the styles it puts into
    // the record.
    readFoldingStyles_20(properties->FoldingStyleCollection, record);
    // Limits, finishing units and diagnostics are not compared. They reach the device when styles,
    // tabs or some other part of the output device changed.
    return !device->equalFoldingStyles(record.foldingStyles) || changed;
}

// Appends one style per entry to the record, in document order. Without a collection the record
// keeps its styles and its flag for custom styles as they were.
void qmowsRetrieval::readFoldingStyles_20(const soap20::qmows2ns__FoldingStyleCollection* collection,
                                          FolderProperties& record) {
    if (collection == nullptr) {
        assertion(__LINE__, "Error: folding styles collection not present in folder device!");
        return;
    }
    for (const soap20::qmows2ns__FoldingStyle& entry : collection->FoldingStyle) {
        FoldingStyle style;
        style.id = entry.Id != nullptr ? *entry.Id : 0;
        style.name = entry.Name != nullptr ? *entry.Name : "";
        style.config = qmowsConverter::getFoldingStyleConfig(m_session->getTreeContext(), entry.Config,
                                                             m_printerAddress);
        // Absent and unrecognised are kept apart: an absent position becomes
        // FolderTitleBlockPositionUnknown, while a text that is no schema value becomes
        // FolderTitleBlockPositionUnknownByTLH inside the converter.
        style.titleBlockPosition = entry.TitleBlockPosition != nullptr
                                       ? getTitleBlockPosition(entry.TitleBlockPosition)
                                       : OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(
                                             true, IMediaSystemTypes::FolderTitleBlockPositionUnknown);
        if (entry.TitleBlockSize != nullptr) {
            style.titleBlockWidth = getLength(entry.TitleBlockSize->Width);
            style.titleBlockHeight = getLength(entry.TitleBlockSize->Length);
        }
        // Packet width, height and margin are taken only if both size and margin are given;
        // otherwise all three keep the initial values of the style.
        if (entry.PacketSize != nullptr && entry.PacketMargin != nullptr) {
            style.packetWidth = getLength(entry.PacketSize->Width);
            style.packetHeight = getLength(entry.PacketSize->Length);
            style.packetMargin = getLength(entry.PacketMargin);
        }
        // An absent value becomes OutputFaceUpDownUnknown, an unrecognised one
        // OutputFaceUpDownNoValue.
        style.outputFaceUpDown = entry.OutputFaceUpDown != nullptr
                                     ? getOutputFaceUpDown(entry.OutputFaceUpDown)
                                     : OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(
                                           true, IMediaSystemTypes::OutputFaceUpDownUnknown);
        // An absent value means that both edges are accepted, so it is not an error. An
        // unrecognised text gives FoldingStyleSefLefNoValue instead.
        style.edgeFirst = entry.EdgeFirst != nullptr ? getEdgeFirst(entry.EdgeFirst)
                                                     : OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef>(
                                                           true, IMediaSystemTypes::FoldingStyleSefLefBoth);
        style.postProcessingNeeded = entry.PostProcessingNeeded != nullptr && *entry.PostProcessingNeeded;
        if (entry.FinishingsApplicable != nullptr) {
            const std::vector<int>& ids = entry.FinishingsApplicable->FinishingUnitId;
            // The ids are reduced to three switches. The list 0, 2 sets the first and second; 0, 1
            // sets none of them, because unit 1 cancels the first; 3 alone sets the third. Other
            // ids have no effect.
            auto has = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
            style.finishingUnit0Without1 = has(0) && !has(1);
            style.finishingUnit2Applicable = has(2);
            style.finishingUnit3Applicable = has(3);
        }
        // Of several compatible outbins the first alone is kept. An absent or empty list gives
        // OutbinIdDefault, and a first entry that is no schema value gives OutbinIdNoValue.
        style.compatibleOutbin =
            entry.CompatibleOutbins != nullptr && !entry.CompatibleOutbins->OutbinId.empty()
                ? getOutbinIdForUI(&entry.CompatibleOutbins->OutbinId.front())
                : OptionalEnum<IMediaSystemTypes::OutbinId>(true, IMediaSystemTypes::OutbinIdDefault);
        record.foldingStyles.push_back(style);
    }
    // Belongs to the collection as a whole, not to a style; an absent element counts as false.
    record.supportsCustomFoldingStyle =
        collection->SupportsCustomFoldingStyle != nullptr && *collection->SupportsCustomFoldingStyle;
}

// An absent or unrecognised name gives the unknown value, and the finishing unit is still listed
// with its id.
OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> qmowsRetrieval::getFinishingUnitType(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__FolderFinishingUnitTypeValues,
                    soap20::soap_qmows2ns__FolderFinishingUnitTypeValues2s,
                    OptionalEnum<IMediaSystemTypes::FolderFinishingUnit>(
                        true, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH),
                    m_printerAddress);
}

// readFoldingStyles_20 calls this with a text present, so from there the fallback marks an
// unrecognised text. The same holds for the next two converters.
OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> qmowsRetrieval::getTitleBlockPosition(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text,
                    soap20::soap_s2qmows2ns__FoldingStyleTitleBlockPositionValues,
                    soap20::soap_qmows2ns__FoldingStyleTitleBlockPositionValues2s,
                    OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(
                        true, IMediaSystemTypes::FolderTitleBlockPositionUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> qmowsRetrieval::getOutputFaceUpDown(
    const std::string* text) const {
    return fromText(
        m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__OutputFaceUpDownValues,
        soap20::soap_qmows2ns__OutputFaceUpDownValues2s,
        OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(true, IMediaSystemTypes::OutputFaceUpDownNoValue),
        m_printerAddress);
}

OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> qmowsRetrieval::getEdgeFirst(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__FoldingStyleSefLefValues,
                    soap20::soap_qmows2ns__FoldingStyleSefLefValues2s,
                    OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef>(
                        true, IMediaSystemTypes::FoldingStyleSefLefNoValue),
                    m_printerAddress);
}

}  // namespace WebServiceHost
