// The MediaSystem tree reader: the overall state, the cutter setting, the
// drawers and the input devices they hold.
#include <algorithm>
#include <string>
#include <vector>

#include "WS/SchemaTextLookUp.h"
#include "WS/WSRetrieval.h"
#include "WS/WSSchemaConverter.h"
#include "WS/WSSession.h"
#include "printer/core/CoreLog.h"
#include "printer/media/DrawerImpl.h"
#include "printer/media/IInputDeviceSetter.h"
#include "printer/media/IMediaSystemSetter.h"
#include "printer/media/InputDeviceImpl.h"
#include "printer/media/InputDeviceLog.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

constexpr int kNotInitialised = 4;
constexpr uint64_t kNoMediaBit = uint64_t(1) << 1;
constexpr uint64_t kInitializingBit = uint64_t(1) << 4;
constexpr uint64_t kNotActiveBit = uint64_t(1) << 6;

// One loaded medium as the document tells it; the last entry wins.
struct MediaRecord {
    std::string medium;
    Length thickness{0.0, 0.0};
    Length width{0.0, 0.0};
    Length length{0.0, 0.0};
    int32_t pages = 0;
};

}  // namespace

int qmowsRetrieval::updateMediaSystem(const std::string& uri) {
    int type = 0;
    void* root = m_session->getTree(uri, type, "MediaSystem");
    if (root == nullptr) {
        logInDev("Invalid or unknown MediaSystem object", m_printerAddress, 0);
        return ReadFailed;
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__MediaSystem) {
        logInDev("Using _qmows2ns__MediaSystem", m_printerAddress, 0);
        return updateMediaSystem_20(static_cast<const soap20::qmows2ns__MediaSystem*>(root));
    }
    logInDev("Unexpected MediaSystem object", m_printerAddress, 0);
    return ReadFailed;
}

int qmowsRetrieval::updateMediaSystem_20(const soap20::qmows2ns__MediaSystem* root) {
    if (root == nullptr || root->GlobalStatus == nullptr) {
        assertion(__LINE__, "Error: WS didn't return a Media System object!");
        return ReadOk;
    }
    const OptionalEnum<MediaSystemStatus> status = getMediaSystemStatus(root->GlobalStatus->StatusFlag);
    m_mediaSystemSetter->setMediaSystemStatus(status);
    if (status.value == MediaSystemStatusNotInitialized || status.value == MediaSystemStatusInitializing) {
        logInDev("Warning: media system not fully initialized!", m_printerAddress, 2);
        return kNotInitialised;
    }
    if (root->Settings == nullptr) {
        logOutDev("Error: no global media system settings", m_printerAddress, 3);
    } else if (root->Settings->CutterEnabled != nullptr) {
        m_mediaSystemSetter->setCutterEnabled(*root->Settings->CutterEnabled);
    }
    if (root->DrawerCollection == nullptr) {
        logInDev("Warning: no drawer in printer set", m_printerAddress, 2);
    } else {
        for (const soap20::qmows2ns__Drawer& drawer : root->DrawerCollection->Drawer) {
            updateDrawer_20(drawer);
        }
    }
    return ReadOk;
}

void qmowsRetrieval::updateDrawer_20(const soap20::qmows2ns__Drawer& element) {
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
    drawer = m_inputDeviceSetter->addDrawer(id, position, element.Name != nullptr ? *element.Name : "");
    if (drawer == nullptr) {
        return;
    }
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
    updateDrawerSnapshot_20(element, drawer, false);
    logInDev("}", m_printerAddress, 0);
}

void qmowsRetrieval::addInputDevice_20(Tolvane::DrawerImpl* drawer,
                                       const soap20::qmows2ns__InputDevice& element,
                                       OptionalEnum<IMediaSystemTypes::InputType> type) {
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

void qmowsRetrieval::updateDrawerSnapshot_20(const soap20::qmows2ns__Drawer& element,
                                             Tolvane::DrawerImpl* drawer, bool known) {
    OptionalBitset<7> status(0);
    if (element.Status != nullptr) {
        for (const std::string& flag : element.Status->StatusFlag) {
            status.bits |= getDrawerStatus(flag).bits;
        }
    }
    bool changed = true;
    if (IMediaSystemStatus::IDrawerSnapshot* current = drawer->getSnapshot()) {
        changed = current->getStatus() != status;
        drawer->deleteSnapshot(current);
    }
    if (changed) {
        auto* snapshot = static_cast<Tolvane::DrawerImpl::DrawerSnapshotImpl*>(drawer->getSnapshot());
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
        const soap20::qmows2ns__InputDeviceCollection& devices = *element.InputDeviceCollection;
        for (const auto* list : {&devices.Roll, &devices.Sheet, &devices.Multi_sheet_tray}) {
            for (const soap20::qmows2ns__InputDevice& entry : *list) {
                Tolvane::InputDeviceImpl* device =
                    m_inputDeviceSetter->getInputDevice(getInputIdForUI(entry.IdForUI));
                if (device != nullptr) {
                    updateInputDevice_20(entry, device, true);
                }
            }
        }
    }
    if (changed) {
        drawer->notifySubscribers();
    }
}

void qmowsRetrieval::updateInputDevice_20(const soap20::qmows2ns__InputDevice& element,
                                          Tolvane::InputDeviceImpl* device, bool known) {
    if (element.Attributes == nullptr) {
        assertion(__LINE__, "Error: attributes not set in new input device!");
    } else {
        const soap20::qmows2ns__InputDeviceMargins* margins = element.Attributes->Margins;
        if (margins != nullptr && margins->Top != nullptr && margins->Left != nullptr &&
            margins->Bottom != nullptr && margins->Right != nullptr) {
            device->setPaperMargins(getLength(margins->Top), getLength(margins->Left),
                                    getLength(margins->Bottom), getLength(margins->Right));
        } else {
            logInDev("Warning: attribute Margins not set in new input device", m_printerAddress, 2);
        }
        const soap20::qmows2ns__DeviceWidthLimits* limits = element.Attributes->WidthLimits;
        if (limits != nullptr && limits->Max != nullptr && limits->Min != nullptr) {
            device->setPaperLimits(getLength(limits->Max), getLength(limits->Min));
        } else {
            logInDev("Warning: attribute WidthLimits not set in new input device", m_printerAddress, 2);
        }
    }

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
        if (current != nullptr) {
            const Tolvane::InputDeviceImpl::OutputTypeList held = current->getSupportedOutput();
            changed = changed || held != outputs;
        }
    } else {
        assertion(__LINE__, "Error: compatible outputs not set in input device!");
    }

    const auto* media = element.LoadedMediaCollection;
    const bool noMedia = media == nullptr || media->LoadedMedia.empty() ||
                         media->LoadedMedia.front().MediaTypeID == nullptr ||
                         media->LoadedMedia.front().MediaTypeID->empty();
    if (noMedia && (status.bits & (kNoMediaBit | kNotActiveBit)) == 0) {
        assertion(__LINE__, "Error: no loaded media provided for non empty input device!");
        status = OptionalBitset<28>(kInitializingBit);
    }

    MediaRecord record;
    if (media != nullptr) {
        for (const soap20::qmows2ns__LoadedMedia& entry : media->LoadedMedia) {
            record.medium = entry.MediaTypeID != nullptr ? *entry.MediaTypeID : "";
            if (entry.Thickness != nullptr) {
                record.thickness = getLength(entry.Thickness);
            }
            record.width = getLength(entry.Width);
            record.length = getLength(entry.RemainingLength);
            if (entry.LoadedPages != nullptr) {
                record.pages = *entry.LoadedPages;
            }
        }
        if (current != nullptr) {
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

    const OptionalEnum<InputDeviceUserReportedStatus> reported =
        qmowsConverter::getInputDeviceUserReportedStatus(
            element.UserReportedStatus != nullptr ? *element.UserReportedStatus : "", m_printerAddress);
    if (current != nullptr) {
        PropertyMap unused;
        changed = changed || current->getStatus(unused) != status || current->getReportedStatus() != reported;
    }

    std::vector<std::string> ids;
    if (element.CompatibleOutputIdForPrinting != nullptr) {
        ids = element.CompatibleOutputIdForPrinting->IdForPrinting;
    }
    if (current != nullptr && !changed) {
        const std::vector<std::string> held = current->getCompatibleOutputDevicesId();
        changed =
            held.size() != ids.size() || std::any_of(ids.begin(), ids.end(), [&held](const std::string& id) {
                return std::find(held.begin(), held.end(), id) == held.end();
            });
    }

    if (current != nullptr) {
        device->deleteSnapshot(current);
    } else {
        changed = true;
    }
    if (!changed) {
        return;
    }
    auto* snapshot = static_cast<Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl*>(device->getSnapshot());
    if (snapshot == nullptr) {
        return;
    }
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
    if (known) {
        device->notifySubscribers();
    }
    device->deleteSnapshot(snapshot);
}

// ---- text conversions ----

OptionalEnum<MediaSystemStatus> qmowsRetrieval::getMediaSystemStatus(const std::string* text) const {
    soap20::qmows2ns__MediaSystemStatusFlagValues code;
    if (text == nullptr || !lookUpSchemaText(m_session->getTreeContext(), *text,
                                             soap20::soap_s2qmows2ns__MediaSystemStatusFlagValues,
                                             soap20::soap_qmows2ns__MediaSystemStatusFlagValues2s, code)) {
        return OptionalEnum<MediaSystemStatus>(true, MediaSystemStatusUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

OptionalEnum<IMediaSystemTypes::InputId> qmowsRetrieval::getInputIdForUI(const std::string* text) const {
    soap20::qmows2ns__InputIdValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text, soap20::soap_s2qmows2ns__InputIdValues,
                          soap20::soap_qmows2ns__InputIdValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::InputId>(true, IMediaSystemTypes::InputIdUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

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

OptionalBitset<7> qmowsRetrieval::getDrawerStatus(const std::string& text) const {
    soap20::qmows2ns__DrawerStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__DrawerStatusFlagValues,
                          soap20::soap_qmows2ns__DrawerStatusFlagValues2s, code)) {
        return OptionalBitset<7>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

OptionalBitset<28> qmowsRetrieval::getInputDeviceStatus(const std::string& text) const {
    soap20::qmows2ns__InputDeviceStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text,
                          soap20::soap_s2qmows2ns__InputDeviceStatusFlagValues,
                          soap20::soap_qmows2ns__InputDeviceStatusFlagValues2s, code)) {
        return OptionalBitset<28>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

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
