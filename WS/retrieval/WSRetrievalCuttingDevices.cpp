// The second generation's cutting devices of the MediaSystem tree and their
// cutter modules: a device is added on its first sight, then its state and
// modules are compared and written as they change.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/schema/WsSeverityConversion.h"
#include "printer/core/CoreLog.h"
#include "printer/media/CuttingDeviceImpl.h"
#include "printer/media/CuttingDeviceLog.h"
#include "printer/media/ICuttingDeviceSetter.h"
#include "printer/media/MediaSystemText.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// Carries the cutting devices of a parsed second-generation document over into the device objects
// reached through m_cuttingDeviceSetter. addCuttingDevice_20 takes one element, finds or creates
// its device, then runs the state update and after it the module update. Both write snapshot
// values only on a difference or for a new module and return whether they did, so a known device
// notifies its subscribers at most once per element. Every snapshot taken from a device or module
// is handed back with deleteSnapshot after its last use.
const char kUnit[] = "WS/WSRetrievalMediaSystem";

}  // namespace

// Type and physical limits are passed on only when the device is created; for a device found by
// its identifier this method refreshes state, errors and modules and leaves those two alone.
void qmowsRetrieval::addCuttingDevice_20(const soap20::qmows2ns__CuttingDevice& element) {
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> id =
        getCuttingDeviceIdentifier(element.Id);
    // Devices are looked up by identifier, so elements with unrecognised ids would all fall on the
    // one unknown value and be merged into a single device; they are reported and dropped instead.
    if (id.value == IMediaSystemStatus::CuttingDeviceIdentifierUnknownByTLH) {
        assertion(__LINE__, "qmowsRetrieval::addCuttingDevice_20: invalid CuttingDevice id " +
                                (element.Id != nullptr ? *element.Id : std::string()));
        return;
    }
    Tolvane::CuttingDeviceImpl* device = m_cuttingDeviceSetter->getCuttingDevice(id);
    if (device != nullptr) {
        // Two separate calls rather than one || expression: short-circuiting would skip the module
        // update whenever the device itself had changed.
        const bool deviceChanged = updateCuttingDevice_20(element, device);
        const bool modulesChanged = updateCuttingDeviceCutterModules_20(element, device);
        if (deviceChanged || modulesChanged) {
            device->notifySubscribers();
        }
        return;
    }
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
    updateCuttingDevice_20(element, device);
    updateCuttingDeviceCutterModules_20(element, device);
    dumpCuttingDevice(device, m_printerAddress);
}

// Converts the whole element into locals before taking the device's snapshot, then compares once
// and writes the five values together. Cutter modules are left to
// updateCuttingDeviceCutterModules_20.
bool qmowsRetrieval::updateCuttingDevice_20(const soap20::qmows2ns__CuttingDevice& element,
                                            Tolvane::CuttingDeviceImpl* device) {
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceState> state = getCuttingDeviceState(element.State);
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> reported =
        getCuttingDeviceUserReportedStatus(element.UserReportedStatus);
    const Tolvane::CuttingDeviceImpl::Severity severity = getSeverityUserReportedStatus(
        m_session->getTreeContext(),
        element.UserReportedSeverity != nullptr ? *element.UserReportedSeverity : "", m_printerAddress);
    // Starts at 0 and ORs in one flag at a time, so order and repeats do not matter and a flag
    // missing from the document is cleared: flags with bits 1 and 4 give 5, and 4 once the first
    // is gone.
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
            // The text is read as a signed 64-bit number and then stored unsigned, so a negative
            // code wraps: -1 becomes 18446744073709551615.
            error.code = static_cast<uint64_t>(
                readIntegerText<int64_t>(info.Code, 0, "qmowsRetrieval::updateMediaSystem_20",
                                         "CutterErrorInfo/Code", m_printerAddress));
            error.customer = info.CustomerCode != nullptr ? *info.CustomerCode : "";
            error.l10n = info.LocalizationKey != nullptr ? *info.LocalizationKey : "";
            errors.push_back(error);
        }
    }
    // Scratch snapshot that serves only for the comparison below. A compared field added here must
    // also be written to current, or its difference would be found again on later polls.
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
        current->setErrors(std::move(errors));
    }
    device->deleteSnapshot(current);
    return changed;
}

// A missing collection leaves the former module list in place, while an empty one reaches
// setCutterModules with an empty list.
bool qmowsRetrieval::updateCuttingDeviceCutterModules_20(const soap20::qmows2ns__CuttingDevice& element,
                                                         Tolvane::CuttingDeviceImpl* device) {
    if (element.CutterModuleCollection == nullptr) {
        return false;
    }
    bool changed = false;
    std::vector<Tolvane::CuttingDeviceImpl::CutterModuleImpl*> modules;
    for (const soap20::qmows2ns__CutterModule& entry : element.CutterModuleCollection->CutterModule) {
        OptionalEnum<CutterModuleIdentifier> id(false, CutterModuleIdentifierUnknownByTLH);
        if (entry.Id != nullptr) {
            fromString(id, *entry.Id, "");
        }
        // A module listed before, also one a later document dropped, is
        // the same module: its snapshot is replaced, not added again.
        Tolvane::CuttingDeviceImpl::CutterModuleImpl* module = device->getCutterModule(id);
        const bool isNew = module == nullptr;
        if (isNew) {
            module = device->addCutterModule(id);
        }
        // The first entry of a module wins: for entries A, B, A the third finds the module added
        // by the first and is skipped, so the list handed to setCutterModules holds A and B once
        // each.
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
        // A new module is written even if its values equal the ones it starts with, because this
        // block is also what attaches its snapshot to the device's snapshot.
        if (isNew || differs) {
            snapshot->setState(state);
            snapshot->setStatus(status);
            snapshot->setUserReportedStatus(reported);
            snapshot->setSeverity(severity);
            changed = true;
            Tolvane::CuttingDeviceImpl::CuttingDeviceSnapshotImpl* deviceSnapshot =
                device->addSnapshotReferences(1);
            if (isNew) {
                deviceSnapshot->addCutterModuleSnapshot(snapshot);
            } else if (!deviceSnapshot->replaceCutterModuleSnapshot(snapshot)) {
                reportAssertionPlain(
                    kUnit, __LINE__,
                    "FATAL: qmowsRetrieval::updateCuttingDeviceCutterModules_20: call to "
                    "replaceCutterModuleSnapshot did not find an existing snapshot for replacement");
            }
            device->deleteSnapshot(deviceSnapshot);
        }
        module->deleteSnapshot(snapshot);
        // Unchanged modules are collected too, since setCutterModules receives the complete list
        // of this document, in document order.
        modules.push_back(module);
    }
    device->setCutterModules(modules);
    return changed;
}

}  // namespace WebServiceHost
