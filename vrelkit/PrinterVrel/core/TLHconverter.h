// The converter between the model's values and the client's: the frame that
// every conversion of the client layer is written in. A conversion is a
// table; a value outside it never throws, it takes the table's fallback
// after one assertion (the TLAssert line and the "(ASSERT) " record).
//
//   const TLHconverter::ShiftTable kSeverity{0, 4, -1, 0, "Error: ...", AssertForm::Formatted, __LINE__};
//   int32_t client = TLHconverter::convert(kSeverity, core.value);
//
// Each area declares its operations in this namespace: fromTLToVrel
// overloaded on the model's type, and fromVrelToTL<E> specialised per
// enumeration (its result always valid, also on the fallback).
//
// Threads: no state and no lock; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_TLHCONVERTER_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_TLHCONVERTER_H

#include <cstddef>
#include <cstdint>

#include "printer/core/OptionalEnum.h"

namespace TLHconverter {

// The source unit that the converter's assertions name.
extern const char kUnit[];

// How a table's message reaches the assertion: through formatAssertText
// with an empty printer name, or as it stands.
enum class AssertForm { Formatted, Plain };

// The listed inputs are low..high; each converts to input + shift.
struct ShiftTable {
    int32_t low;
    int32_t high;
    int32_t shift;
    int32_t fallback;
    const char* message;
    AssertForm form;
    int line;
};

struct EnumPair {
    int32_t from;
    int32_t to;
};

// The listed inputs are the pairs' from values.
struct PairTable {
    const EnumPair* pairs;
    size_t count;
    int32_t fallback;
    const char* message;
    AssertForm form;
    int line;
};

int32_t convert(const ShiftTable& table, int32_t value);
int32_t convert(const PairTable& table, int32_t value);

// Bit n of the input sets bit `to` of the output for each pair {n, to};
// bits without a pair, and bits 32 to 63, are dropped silently.
struct BitPair {
    uint8_t from;
    uint8_t to;
};
uint64_t convertBits(uint64_t bits, const BitPair* pairs, size_t count);

// The failure path: the assertion pair of message in the table's form.
void reportFailure(const char* message, AssertForm form, int line);

// Client value to model value; specialised by each enumeration's area.
template <class E>
OptionalEnum<E> fromVrelToTL(int32_t value);

// A client-to-model enumeration conversion as a ShiftTable: its result is
// always valid.
template <class E>
OptionalEnum<E> toModel(const ShiftTable& table, int32_t value) {
    return OptionalEnum<E>(true, convert(table, value));
}

}  // namespace TLHconverter

// Media, ink, printhead, maintenance and paper-list conversions
//
// Model to client unless named fromVrelToTL. Enumerations take the model's
// OptionalEnum and read its value alone; sets read their bits alone, except
// the preventive-kit, liquid-tank and wiper sets, which first test the set
// flag. Lengths become microns: value * 25400 / units per inch, the value
// itself for 0 units per inch; the integer forms truncate toward zero.
// Volumes become picolitres: millilitres * 10^9 + picolitres.
// Defined in TLHconverterMedia.cpp, TLHconverterInk.cpp and
// TLHconverterMaintenance.cpp.
#include <map>
#include <string>
#include <vector>

#include "printer/core/ISeverityUserReportedStatus.h"
#include "printer/core/ITolvane.h"
#include "printer/core/Length.h"
#include "printer/core/PropertyRecord.h"
#include "printer/core/Volume.h"
#include "printer/ink/IInkSystemTypes.h"
#include "printer/ink/PrintheadTypes.h"
#include "printer/maintenance/IPrinterMaintenanceTypes.h"
#include "printer/maintenance/MaintenanceTypes.h"
#include "printer/media/CuttingDevicePhysicalLimits.h"
#include "printer/media/CuttingDeviceStatusSet.h"
#include "printer/media/DrawerStatusSet.h"
#include "printer/media/FolderProperties.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/InputDeviceStatusSet.h"
#include "printer/media/OutputDeviceStatusSet.h"
#include "printer/status/IPaperListStatus.h"
#include "zvtlhost/CuttingDevicePhysicalLimitsVrel.h"
#include "zvtlhost/FolderPropertiesVrel.h"
#include "zvtlhost/PropertyMapVrel.h"

// The paper list's import status as the back-end returns it (0 to 4).
enum PaperPresetImportStatus : int32_t;

namespace TLHconverter {

// A client-to-model set conversion: fromVrelToTL<DrawerStatusSet>(bits)
// with a 64-bit argument; the result's set flag is true.
template <class Set>
Set fromVrelToTL(uint64_t bits);

int64_t toMicrons(const Length& length);
double toMicronsReal(const Length& length);
int64_t toPicolitres(const Volume& volume);

// Media. Unlisted values give -1 (the user-reported statuses 0).
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::InputId> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::InputType> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::InstallationType> value);
int32_t fromTLToVrel(OptionalEnum<InputDeviceUserReportedStatus> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutputId> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutputDeviceType> value);
int32_t fromTLToVrel(OptionalEnum<OutputDeviceUserReportedStatus> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutbinId> value);
int32_t fromTLToVrel(OptionalEnum<ITolvane::Language> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceType> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceState> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> value);
int32_t fromTLToVrel(OptionalEnum<CutterModuleIdentifier> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CutterModuleState> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemStatus::CutterModuleUserReportedStatusValues> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> value);
int32_t fromTLToVrel(OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> value);
// The user-reported severity is converted in status/StatusConverter.h.

uint32_t fromTLToVrel(const InputDeviceStatusSet& set);
uint32_t fromTLToVrel(const OutputDeviceStatusSet& set);
uint32_t fromTLToVrel(const OutbinStatusSet& set);
uint32_t fromTLToVrel(const CuttingDeviceStatusSet& set);
uint32_t fromTLToVrel(const DrawerStatusSet& set);
template <>
DrawerStatusSet fromVrelToTL<DrawerStatusSet>(uint64_t bits);

// The whole folder record; the client's lists are replaced.
void fromTLToVrel(const FolderProperties& core, FolderPropertiesVrel& client);
CuttingDevicePhysicalLimitsVrel fromTLToVrel(const CuttingDevicePhysicalLimits& core);
// The client map is replaced: each name with its value's text.
void fromTLToVrel(const PropertyMap& core, PropertyMapVrel& client);

// Ink and printheads. Model to client: colour + 1, the user-reported
// statuses and the health - 1, the supply type the same; client to model
// the inverses, valid also on the fallback.
int32_t fromTLToVrel(OptionalEnum<ITolvane::Color> value);
int32_t fromTLToVrel(OptionalEnum<InkGroupUserReportedStatus> value);
int32_t fromTLToVrel(OptionalEnum<InkCartridgeUserReportedStatus> value);
int32_t fromTLToVrel(OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> value);
int32_t fromTLToVrel(OptionalEnum<PrintheadHealthStatus> value);
template <>
OptionalEnum<ITolvane::Color> fromVrelToTL<ITolvane::Color>(int32_t value);
template <>
OptionalEnum<InkGroupUserReportedStatus> fromVrelToTL<InkGroupUserReportedStatus>(int32_t value);
template <>
OptionalEnum<InkCartridgeUserReportedStatus> fromVrelToTL<InkCartridgeUserReportedStatus>(int32_t value);
template <>
OptionalEnum<PrintheadHealthStatus> fromVrelToTL<PrintheadHealthStatus>(int32_t value);

uint32_t fromTLToVrel(const PrintheadStatusSet& set);
uint32_t fromTLToVrel(const PrintheadDetailedStatusSet& set);
uint32_t fromTLToVrel(const PrintheadUserReportedStatusSet& set);
uint32_t fromTLToVrel(const PrintheadSlotStatusSet& set);
template <>
PrintheadStatusSet fromVrelToTL<PrintheadStatusSet>(uint64_t bits);
template <>
PrintheadDetailedStatusSet fromVrelToTL<PrintheadDetailedStatusSet>(uint64_t bits);
template <>
PrintheadSlotStatusSet fromVrelToTL<PrintheadSlotStatusSet>(uint64_t bits);

// Maintenance and paper list: the model's numbers, 0 for an unlisted value
// (1 for the cartridge status); the export result + 1.
int32_t fromTLToVrel(OptionalEnum<CondensateCollectorState> value);
int32_t fromTLToVrel(OptionalEnum<AirflowsKitState> value);
int32_t fromTLToVrel(OptionalEnum<FilterState> value);
int32_t fromTLToVrel(OptionalEnum<MaintenanceCartridgeState> value);
int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::LiquidType> value);
int32_t fromTLToVrel(OptionalEnum<ILiquidTank::LiquidTankState> value);
int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> value);
int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier> value);
int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier> value);
int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperState> value);
int32_t fromTLToVrel(PaperPresetImportStatus value);
int32_t fromTLToVrel(IPaperListStatus::ExportResult value);
// A set holding exactly one flag: its number (0 to 2).
int32_t fromTLToVrel(const FilterStatusSet& set);
// A set holding exactly one of bits 1 to 5: that bit's value.
uint64_t fromTLToVrel(const MaintenanceCartridgeStatus& set);
uint64_t fromTLToVrel(const PMK_Status& set);
uint64_t fromTLToVrel(const Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus& set);
uint64_t fromTLToVrel(const Tolvane::IPrinterMaintenanceTypes::WiperStatus& set);

}  // namespace TLHconverter

// ---- Jobs and queues (TLHconverterJobs.cpp) --------------------------------

#include <memory>
#include <vector>

#include "printer/jobs/IJob2DPrint.h"
#include "printer/jobs/ReprintParameters.h"
#include "printer/jobs/records/IJobQueueTypes.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/media/IMediaSystemTypes.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace TLHconverter {

int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobQueueTypes::QueueType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobQueueTypes::JobQueueChangeType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::Type>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobStatus>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobChangeType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::PageChangeType>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::JobSource>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::PrivacyLevel>& value);
int32_t fromTLToVrel(const OptionalEnum<Tolvane::IJobTypes::RotationType>& value);

template <>
OptionalEnum<Tolvane::IJobTypes::JobStatus> fromVrelToTL<Tolvane::IJobTypes::JobStatus>(int32_t value);
template <>
OptionalEnum<Tolvane::JobConflictAction> fromVrelToTL<Tolvane::JobConflictAction>(int32_t value);

// A client's media source or destination of a print-job request; its
// conversion is a new model value, or none for "no media given".
template <class E>
struct RequestId {
    int32_t value;
};
std::unique_ptr<OptionalEnum<IMediaSystemTypes::InputId>> fromVrelToTL(
    RequestId<IMediaSystemTypes::InputId> id);
std::unique_ptr<OptionalEnum<IMediaSystemTypes::OutputId>> fromVrelToTL(
    RequestId<IMediaSystemTypes::OutputId> id);

// A reprint request in the model's form together with what it points to;
// parameters stays valid while the object lives.
struct ReprintRequest {
    ReprintRequest() = default;
    ReprintRequest(const ReprintRequest&) = delete;
    ReprintRequest& operator=(const ReprintRequest&) = delete;

    Tolvane::ReprintParameters parameters;
    std::unique_ptr<std::vector<std::pair<uint32_t, uint32_t>>> pages;
    std::unique_ptr<OptionalEnum<IMediaSystemTypes::InputId>> mediaSource;
    std::unique_ptr<OptionalEnum<IMediaSystemTypes::OutputId>> mediaDestination;
};
std::unique_ptr<ReprintRequest> fromVrelToTL(const IJobQueueSystemStatusVrel::PrintJobRequest& request);

}  // namespace TLHconverter

#endif
