// Turns the values of the printers' web-service documents (both schema
// generations) into printer-model values. Stateless: every operation takes
// the value and the printer's name (for log lines only). A value outside a
// table gives one assertion naming the printer and the table's fallback, with
// the valid flag set; conversions never fail otherwise.
//
// Threads: any (the updater thread's tree readers, client threads' request
// builders); no state, no lock of its own.
#ifndef ZVTL_WS_WSSCHEMACONVERTER_H
#define ZVTL_WS_WSSCHEMACONVERTER_H

#include <string>
#include <vector>

#include "WS/schema/ColorSelectors.h"
#include "WS/schema/WsPowerMode.h"
#include "WS/schema/WsSeverityConversion.h"
#include "printer/core/Distance.h"
#include "printer/core/ITolvane.h"
#include "printer/core/InkConsumption.h"
#include "printer/core/Length.h"
#include "printer/core/MediaConsumption.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/PropertyRecord.h"
#include "printer/core/Versatype.h"
#include "printer/core/Volume.h"
#include "printer/ink/IInkSystemTypes.h"
#include "printer/ink/PrintheadTypes.h"
#include "printer/jobs/records/ConflictMask.h"
#include "printer/jobs/records/IJobQueueTypes.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/jobs/records/JobPrintTypes.h"
#include "printer/maintenance/IPrinterMaintenanceTypes.h"
#include "printer/maintenance/MaintenanceTypes.h"
#include "printer/media/IMediaSystemStatus.h"
#include "printer/media/IMediaSystemTypes.h"
#include "printer/status/DeviceStatusTypes.h"
#include "printer/status/ExtraPasses.h"
#include "printer/status/IAlertSnapshot.h"
#include "soap10H.h"
#include "soap20H.h"

// A first-generation schema code that may lie outside its enumeration's
// list (a printer's value the schema does not know).
template <class E>
struct SchemaCode {
    int value;
};

class qmowsConverter {
public:
    // The code of a first-generation enumerated text (the bindings read such
    // elements as text): its position in the schema's list through the
    // binding's look-up, else the number the text writes in decimal, else
    // kUnlistedCode; the context's error is left as it was. The result goes
    // to fromSchemaToTL, which asserts on a code outside its table.
    static constexpr int kUnlistedCode = -1;
    template <class E>
    static SchemaCode<E> schemaCode(struct soap* soap, const std::string& text,
                                    int (*lookUp)(struct soap*, const char*, E*)) {
        E code;
        const int error = soap->error;
        const bool found = lookUp(soap, text.c_str(), &code) == 0;
        soap->error = error;
        return SchemaCode<E>{found ? static_cast<int>(code) : decimalCode(text)};
    }

    // ---- units ----
    // The first-generation records carry their unit as text ("m", "cm",
    // "mm", "micron", "in"; "l", "cc", "pl", "ml"), taken at its code.
    static Length fromDimensionToMicrons(const soap10::qmowsns15__Dimension& dimension,
                                         const std::string& printer);
    // unitCode: the record's Unit text as looked up in qmows2ns__UnitValues.
    static Length fromDimensionToMicrons(const soap20::qmows2ns__Dimension& dimension, int unitCode,
                                         const std::string& printer);
    static Volume fromCapacityToVolume(const soap10::qmowsns15__Volume& capacity, const std::string& printer);
    static Volume fromCapacityToVolume(struct soap* soap, const soap20::qmows2ns__Volume& capacity,
                                       const std::string& printer);
    static Distance getMetricDistance(const soap20::qmows2ns__MetricDistance* distance,
                                      const std::string& printer);

    // ---- device status, activities, legacy status, power mode, alerts ----
    static OptionalEnum<PrinterStatus> fromSchemaToTL(soap10::qmowsns14__StatusType code,
                                                      const std::string& printer);
    static OptionalEnum<PrinterStatus> fromSchemaToTL(soap20::qmows2ns__DeviceStatusTypeValues code,
                                                      const std::string& printer);
    static OptionalEnum<DeviceStatusSeverity> fromSchemaToTL(soap10::qmowsns14__StatusSeverity code,
                                                             const std::string& printer);
    static OptionalEnum<DeviceStatusSeverity> fromSchemaToTL(
        soap20::qmows2ns__DeviceStatusSeverityValues code, const std::string& printer);
    static OptionalEnum<DeviceActivityType> fromSchemaToTL(soap10::qmowsns14__ActivityType code,
                                                           const std::string& printer);
    static OptionalEnum<DeviceActivityType> fromSchemaToTL(soap20::qmows2ns__DeviceActivityTypeValues code,
                                                           const std::string& printer);
    static OptionalEnum<DeviceActivityName> fromSchemaToTL(soap10::qmowsns14__ActivityName code,
                                                           const std::string& printer);
    static OptionalEnum<DeviceActivityName> fromSchemaToTL(soap20::qmows2ns__DeviceActivityNameValues code,
                                                           const std::string& printer);
    static OptionalEnum<PrinterStatusLegacyCategory> fromSchemaToTL(
        soap10::qmowsns19__StatusMessageCategory code, const std::string& printer);
    static OptionalEnum<PowerMode> fromSchemaToTL(soap10::qmowsns15__PowerMode code,
                                                  const std::string& printer);
    static OptionalEnum<PowerMode> fromSchemaToTL(soap20::qmows2ns__PowerModeValues code,
                                                  const std::string& printer);
    static Tolvane::IAlertSnapshot::Severity fromSchemaToTL(soap10::qmowsns22__Severity code,
                                                            const std::string& printer);
    static Tolvane::IAlertSnapshot::Severity fromSchemaToTL(soap20::qmows2ns__AlertSeverityValues code,
                                                            const std::string& printer);

    // The same conversions of first-generation codes that may lie outside
    // their enumeration (from schemaCode); the enumeration overloads above
    // forward to these.
    static OptionalEnum<PrinterStatus> fromSchemaToTL(SchemaCode<soap10::qmowsns14__StatusType> code,
                                                      const std::string& printer);
    static OptionalEnum<DeviceStatusSeverity> fromSchemaToTL(
        SchemaCode<soap10::qmowsns14__StatusSeverity> code, const std::string& printer);
    static OptionalEnum<DeviceActivityType> fromSchemaToTL(SchemaCode<soap10::qmowsns14__ActivityType> code,
                                                           const std::string& printer);
    static OptionalEnum<DeviceActivityName> fromSchemaToTL(SchemaCode<soap10::qmowsns14__ActivityName> code,
                                                           const std::string& printer);
    static OptionalEnum<PrinterStatusLegacyCategory> fromSchemaToTL(
        SchemaCode<soap10::qmowsns19__StatusMessageCategory> code, const std::string& printer);
    static OptionalEnum<PowerMode> fromSchemaToTL(SchemaCode<soap10::qmowsns15__PowerMode> code,
                                                  const std::string& printer);
    static Tolvane::IAlertSnapshot::Severity fromSchemaToTL(SchemaCode<soap10::qmowsns22__Severity> code,
                                                            const std::string& printer);

    // ---- model values back to the schemas, for the requests ----
    // Model 1..12 give the second-generation position value - 1; 0 gives
    // "Default" silently; any other value asserts and gives "Default".
    static soap20::qmows2ns__InputIdValues fromTLToSchema(IMediaSystemTypes::InputId value,
                                                          const std::string& printer);
    static soap20::qmows2ns__OutputIdValues fromTLToSchema(IMediaSystemTypes::OutputId value,
                                                           const std::string& printer);
    // 0..2 as they are, -1 gives "quality-normal" silently; any other value
    // asserts and gives "quality-normal".
    static soap10::qmowsns21__SelectorValue fromTLToSchema(QualitySelector value, const std::string& printer);

    // ---- printer settings, power mode, region ----
    static OptionalEnum<ExtraPasses> getPrinterSettingsExtraPasses(const std::string* text,
                                                                   const std::string& printer);
    // First generation: {valid, 3} for an absent record or an absent mode;
    // otherwise the mode's code (soap: the context of the look-up).
    static OptionalEnum<PowerMode> getPowerMode(struct soap* soap,
                                                const soap10::qmowsns15__PowerStateType* powerState,
                                                const std::string& printer);
    static OptionalEnum<PowerMode> getPowerMode(struct soap* soap, const std::string* text,
                                                const std::string& printer);
    static std::string fromSchemaToTL(struct soap* soap, soap10::qmowsns16__DeviceRegionType code);

    // ---- identification feature names ----
    // The dictionaries' file names; a code outside the table asserts and
    // gives "" (second generation), "unknown-print" or
    // "unknown-market-segment" (first generation).
    static std::string fromSchemaToTL(soap20::qmows2ns__InterpreterFeatureNameValues code,
                                      const std::string& printer);
    static std::string fromSchemaToTL(soap20::qmows2ns__DocumentFormatFeatureNameValues code,
                                      const std::string& printer);
    static std::string fromSchemaToTL(soap20::qmows2ns__RenderModeFeatureNameValues code,
                                      const std::string& printer);
    static std::string fromSchemaToTL(soap20::qmows2ns__MarketSegmentFeatureNameValues code,
                                      const std::string& printer);
    static std::string getRenderModeFeatureNameAsString(
        SchemaCode<soap10::qmowsns16__RenderModeFeatureName> code, const std::string& printer);
    static std::string getMarketSegmentFeatureNameAsString(
        SchemaCode<soap10::qmowsns16__MarketSegmentFeatureName> code, const std::string& printer);

private:
    // The whole text as a decimal int, else kUnlistedCode.
    static int decimalCode(const std::string& text);
    // ---- media system: drawers, input devices, overall state ----
public:
    // Position 0 (not-installed) gives no bit, position v bit v; an unlisted
    // code asserts and gives bit 0.
    static OptionalBitset<7> fromSchemaToTL(soap20::qmows2ns__DrawerStatusFlagValues code,
                                            const std::string& printer);
    // Position 0 (not-initialized) gives no bit, position v bit v (1..27).
    static OptionalBitset<28> fromSchemaToTL(soap20::qmows2ns__InputDeviceStatusFlagValues code,
                                             const std::string& printer);
    // Position v gives v + 1; unlisted: 0.
    static OptionalEnum<IMediaSystemTypes::InstallationType> fromSchemaToTL(
        soap20::qmows2ns__MediaSystemInstallationTypeValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::InputId> fromSchemaToTL(soap20::qmows2ns__InputIdValues code,
                                                                   const std::string& printer);
    static OptionalEnum<MediaSystemStatus> fromSchemaToTL(soap20::qmows2ns__MediaSystemStatusFlagValues code,
                                                          const std::string& printer);
    // Position v gives v; unlisted: -1.
    static OptionalEnum<IMediaSystemTypes::OutputDeviceType> fromSchemaToTL(
        soap20::qmows2ns__OutputDeviceTypeValues code, const std::string& printer);
    static OptionalBitset<31> fromSchemaToTL(soap20::qmows2ns__OutputDeviceStatusFlagValues code,
                                             const std::string& printer);
    static OptionalBitset<11> fromSchemaToTL(soap20::qmows2ns__OutbinStatusFlagValues code,
                                             const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::OutputId> fromSchemaToTL(soap20::qmows2ns__OutputIdValues code,
                                                                    const std::string& printer);
    // The model value follows the name: FanFoldTray 7, CrossFoldTray 6.
    static OptionalEnum<IMediaSystemTypes::OutbinId> fromSchemaToTL(soap20::qmows2ns__OutbinIdValues code,
                                                                    const std::string& printer);
    static OptionalEnum<OutputDeviceUserReportedStatus> fromSchemaToTL(
        soap20::qmows2ns__OutputDeviceUserReportedStatusValues code, const std::string& printer);
    // Cutting devices and cutter modules: position v gives v (user-reported
    // status v + 1); status sets as above (ok gives no bit).
    static OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> fromSchemaToTL(
        soap20::qmows2ns__CuttingDeviceIdentifierValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemStatus::CuttingDeviceType> fromSchemaToTL(
        soap20::qmows2ns__CuttingDeviceTypeValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemStatus::CuttingDeviceState> fromSchemaToTL(
        soap20::qmows2ns__CuttingDeviceStateValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemStatus::CutterModuleState> fromSchemaToTL(
        soap20::qmows2ns__CutterModuleStateValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> fromSchemaToTL(
        soap20::qmows2ns__CuttingDeviceUserReportedStatusValues code, const std::string& printer);
    static OptionalBitset<6> fromSchemaToTL(soap20::qmows2ns__CuttingDeviceStatusFlagValues code,
                                            const std::string& printer);
    static OptionalBitset<3> fromSchemaToTL(soap20::qmows2ns__CutterModuleStatusFlagValues code,
                                            const std::string& printer);
    // The text looked up in the schema's list; an absent or unlisted text
    // gives 0 silently.
    static OptionalEnum<OutputDeviceUserReportedStatus> getOutputDeviceUserReportedStatus(
        struct soap* soap, const std::string* text, const std::string& printer);
    // Locales: model value = position - 1 (undefined -1 ... sv_SE 15);
    // unlisted: assertion, {valid, -2}.
    static OptionalEnum<ITolvane::Language> fromSchemaToTL(soap20::qmows2ns__LanguageAndCountryValues code,
                                                           const std::string& printer);
    // The value by its type name, numbers read as the C library reads them
    // (12abc is 12, -1 as unsigned 32 bits is 4294967295); an absent value
    // reads as 0, false or "". A byte array, an unlisted type or a bool text
    // other than true, false, 1, 0 asserts and gives the empty value.
    static Versatype fromSchemaToTL(struct soap* soap, const soap20::qmows2ns__Versatype& value,
                                    const std::string& printer);
    // Keyed by MapKey; a key listed again keeps its first entry and asserts.
    static PropertyMap fromSchemaToTL(struct soap* soap,
                                      const soap20::qmows2ns__PropertyCollection& properties,
                                      const std::string& printer);
    // The text compared exactly with the model's texts; any other text logs
    // the error line (no assertion) and gives 0.
    static OptionalEnum<InputDeviceUserReportedStatus> getInputDeviceUserReportedStatus(
        const std::string& text, const std::string& printer);

    // ---- folders ----
    // Position v gives v (title block position: unknown -1, the others
    // 0..3); unlisted: -1 (title block position -2).
    static OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> fromSchemaToTL(
        soap20::qmows2ns__FolderFinishingUnitTypeValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> fromSchemaToTL(
        soap20::qmows2ns__FoldingStyleConfigValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> fromSchemaToTL(
        soap20::qmows2ns__FoldingStyleTitleBlockPositionValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> fromSchemaToTL(
        soap20::qmows2ns__FoldingStyleSefLefValues code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> fromSchemaToTL(
        soap20::qmows2ns__OutputFaceUpDownValues code, const std::string& printer);
    // The text looked up in the schema's list; an absent or unlisted text
    // gives -1 silently.
    static OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> getFoldingStyleConfig(
        struct soap* soap, const std::string* text, const std::string& printer);

public:
    // ---- ink system ----
    // Second generation: position k of the schema list gives k - 1; other
    // codes assert and give -2.
    static OptionalEnum<InkAgentType> fromSchemaToTL(soap20::qmows2ns__InkAgentTypeValues code,
                                                     const std::string& printer);
    static OptionalEnum<ITolvane::Color> fromSchemaToTL(soap20::qmows2ns__ColorValues code,
                                                        const std::string& printer);
    static OptionalEnum<InkGroupUserReportedStatus> fromSchemaToTL(
        soap20::qmows2ns__InkSupplyGroupUserReportedStatusValues code, const std::string& printer);
    static OptionalEnum<InkCartridgeUserReportedStatus> fromSchemaToTL(
        soap20::qmows2ns__InkSupplyUserReportedStatusValues code, const std::string& printer);
    static OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> fromSchemaToTL(
        soap20::qmows2ns__SeverityUserReportedStatusValues code, const std::string& printer);
    static OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> fromSchemaToTL(
        soap20::qmows2ns__InkSupplyTypeValues code, const std::string& printer);
    // The severity text of a second-generation document (absent or unlisted:
    // {valid, 0} silently).
    static OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
    getSeverityUserReportedStatus(struct soap* soap, const std::string* text, const std::string& printer);
    // ---- printheads ----
    // One bit per code (the schema's position k gives bit k + 1, the user
    // status the model's own order); other codes assert and give bit 0.
    static PrintheadStatusSet fromSchemaToTL(soap20::qmows2ns__PrintheadStatusFlagValues code,
                                             const std::string& printer);
    static PrintheadDetailedStatusSet fromSchemaToTL(soap20::qmows2ns__PrintheadDetailedStatusFlagValues code,
                                                     const std::string& printer);
    static PrintheadUserReportedStatusSet fromSchemaToTL(
        soap20::qmows2ns__PrintheadUserReportedStatusValues code, const std::string& printer);
    static PrintheadSlotStatusSet fromSchemaToTL(soap20::qmows2ns__PrintheadSlotStatusFlagValues code,
                                                 const std::string& printer);
    // Position k gives k + 1; other codes assert and give {valid, 0}.
    static OptionalEnum<PrintheadHealthStatus> fromSchemaToTL(
        soap20::qmows2ns__PrintheadHealthStatusValues code, const std::string& printer);
    // ---- printer maintenance ----
    // Position n of a state list gives n + 1, of a flag list bit n + 1;
    // other codes assert (the waste collector's log an error line) and give
    // 0 or bit 0.
    static OptionalEnum<Tolvane::IPrinterMaintenanceTypes::LiquidType> fromSchemaToTL(
        soap20::qmows2ns__LiquidTypeValues code, const std::string& printer);
    static OptionalEnum<ILiquidTank::LiquidTankState> fromSchemaToTL(
        soap20::qmows2ns__LiquidTankStateValues code, const std::string& printer);
    static Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus fromSchemaToTL(
        soap20::qmows2ns__LiquidTankStatusFlagValues code, const std::string& printer);
    static OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> fromSchemaToTL(
        soap20::qmows2ns__WasteCollectorStateValues code, const std::string& printer);
    static OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier> fromSchemaToTL(
        soap20::qmows2ns__WasteCollectorIdentifierValues code, const std::string& printer);
    // Texts, possibly absent: {valid, 0} for an absent or unlisted text,
    // silently except for the waste-collector status (an error line).
    static OptionalEnum<Tolvane::IPrinterMaintenanceTypes::LiquidType> getLiquidType(
        struct soap* soap, const std::string* text, const std::string& printer);
    static OptionalEnum<ILiquidTank::LiquidTankState> getLiquidTankState(struct soap* soap,
                                                                         const std::string* text,
                                                                         const std::string& printer);
    static OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> getWasteCollectorStatus(
        struct soap* soap, const std::string* text, const std::string& printer);
    static OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier>
    getWasteCollectorIdentifier(struct soap* soap, const std::string* text, const std::string& printer);
    // The union of the texts' bits (an unlisted text gives bit 0 silently);
    // an absent or empty list gives the empty set.
    static Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus getLiquidTankStatus(
        struct soap* soap, const std::vector<std::string>* texts, const std::string& printer);
    // Cartridges, wipers and airflow kits.
    static OptionalEnum<MaintenanceCartridgeState> fromSchemaToTL(
        soap20::qmows2ns__MaintenanceCartridgeStateValues code, const std::string& printer);
    static OptionalEnum<MaintenanceCartridgeState> getCartridgeState(struct soap* soap,
                                                                     const std::string* text,
                                                                     const std::string& printer);
    // "Ready", "AlmostFull", "Full", "Bad Inserted", "Unchecked" give bits 1
    // to 5, other texts bit 0 silently.
    static MaintenanceCartridgeStatus getCartridgeStatus(const std::vector<std::string>* texts,
                                                         const std::string& printer);
    // Compared exactly; an unlisted text asserts with the text and gives bit
    // 0; no list gives the empty set.
    static Tolvane::IPrinterMaintenanceTypes::WiperStatus getWiperStatus(
        const std::vector<std::string>* texts, const std::string& printer);
    // Compared exactly; absent or unlisted: an assertion and {valid, 0}.
    static OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperState> getWiperState(
        const std::string* text, const std::string& printer);
    // Compared exactly; absent: {valid, 0} silently; unlisted: an assertion.
    static OptionalEnum<AirflowsKitState> getAirflowsKitState(const std::string* text,
                                                              const std::string& printer);
    // Preventive maintenance kits, filters and condensate collectors.
    static PMK_Status fromSchemaToTL(soap20::qmows2ns__PMKStatusFlagValues code, const std::string& printer);
    static OptionalEnum<FilterState> fromSchemaToTL(soap20::qmows2ns__FilterStateValues code,
                                                    const std::string& printer);
    static OptionalEnum<CondensateCollectorState> fromSchemaToTL(
        soap20::qmows2ns__CondensateCollectorStateValues code, const std::string& printer);
    static PMK_Status getPreventiveKitStatus(struct soap* soap, const std::vector<std::string>* texts,
                                             const std::string& printer);
    // "Bad Inserted" bit 1, "AlmostFull" bit 2, other texts bit 0 silently.
    static FilterStatusSet getFilterStatus(const std::vector<std::string>* texts, const std::string& printer);
    static OptionalEnum<FilterState> getFilterState(struct soap* soap, const std::string* text,
                                                    const std::string& printer);
    static OptionalEnum<CondensateCollectorState> getCondensateCollectorState(struct soap* soap,
                                                                              const std::string* text,
                                                                              const std::string& printer);
    // ---- ink system, first generation ----
    // Agent and colour as the model's texts ("marking", "pre-treatment");
    // other codes assert and give "undefined" and "Unknown By TLH".
    static std::string fromSchemaToTL(SchemaCode<soap10::qmowsns20__InkAgentType> code,
                                      const std::string& printer);
    static std::string fromSchemaToTL(SchemaCode<soap10::qmowsns15__Color> code, const std::string& printer);
    static OptionalEnum<InkGroupUserReportedStatus> fromSchemaToTL(
        SchemaCode<soap10::qmowsns20__UserReportedSlotGroupStatusFlag> code, const std::string& printer);
    static OptionalEnum<InkCartridgeUserReportedStatus> fromSchemaToTL(
        SchemaCode<soap10::qmowsns20__UserReportedStatusFlag> code, const std::string& printer);

public:
    // ---- job queues, jobs and pages ----
    // Codes of both generations by name onto the job model; an unlisted code
    // asserts and gives 0 (UNKNOWN_BY_TLH), except the first-generation queue
    // status (RUNNING) and the folding-style values (-1).
    static OptionalEnum<Tolvane::IJobQueueTypes::QueueType> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__JobQueueType> code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobQueueTypes::QueueType> fromSchemaToTL(
        soap20::qmows2ns__JobQueueTypeValues code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__JobQueueStatusFlag> code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus> fromSchemaToTL(
        soap20::qmows2ns__JobQueueStatusFlagValues code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::JobSource> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__JobSource> code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::JobSource> fromSchemaToTL(soap20::qmows2ns__JobSourceValues code,
                                                                      const std::string& printer);
    static OptionalEnum<PrintingOrder> fromSchemaToTL(SchemaCode<soap10::qmowsns24__PrintingOrder> code,
                                                      const std::string& printer);
    static OptionalEnum<PrintingOrder> fromSchemaToTL(soap20::qmows2ns__PrintingOrderValues code,
                                                      const std::string& printer);
    static OptionalEnum<HoldReason> fromSchemaToTL(SchemaCode<soap10::qmowsns24__JobHoldReason> code,
                                                   const std::string& printer);
    static OptionalEnum<HoldReason> fromSchemaToTL(soap20::qmows2ns__JobHoldReasonValues code,
                                                   const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__JobCompletionStatusEnum> code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus> fromSchemaToTL(
        soap20::qmows2ns__JobCompletionStatusEnumValues code, const std::string& printer);
    // The state of a job or a page.
    static OptionalEnum<Tolvane::IJobTypes::JobStatus> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__JobStatusEnum> code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::JobStatus> fromSchemaToTL(
        soap20::qmows2ns__JobStatusEnumValues code, const std::string& printer);
    static OptionalEnum<CollateType> fromSchemaToTL(SchemaCode<soap10::qmowsns24__CollateType> code,
                                                    const std::string& printer);
    static OptionalEnum<CollateType> fromSchemaToTL(soap20::qmows2ns__CollateTypeValues code,
                                                    const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::PrivacyLevel> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__PrivacyLevel> code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::PrivacyLevel> fromSchemaToTL(
        soap20::qmows2ns__PrivacyLevelValues code, const std::string& printer);
    // The whole first-generation flag list (texts looked up with soap): the
    // union of the flags' bits, "None" and unlisted flags (asserted) adding
    // none; an empty list gives the empty set.
    static ConflictMask fromSchemaToTL(struct soap* soap, const soap10::qmowsns24__ConflictMask& flags,
                                       const std::string& printer);
    // One second-generation flag: its bit; MediaThickness and OutputThickness
    // give bit 0 silently, an unlisted code bit 0 with an assertion.
    static ConflictMask fromSchemaToTL(soap20::qmows2ns__JobConflictFlagValues code,
                                       const std::string& printer);
    // Codes are the angles, 271 "Auto".
    static OptionalEnum<Tolvane::IJobTypes::RotationType> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__Rotation> code, const std::string& printer);
    static OptionalEnum<Tolvane::IJobTypes::RotationType> fromSchemaToTL(
        soap20::qmows2ns__JobRotationValues code, const std::string& printer);
    static OptionalEnum<PrintQuality> fromSchemaToTL(SchemaCode<soap10::qmowsns24__PrintQuality> code,
                                                     const std::string& printer);
    static OptionalEnum<PrintQuality> fromSchemaToTL(soap20::qmows2ns__PrintQualityValues code,
                                                     const std::string& printer);
    // The folding style chosen for a page, and its configuration.
    static OptionalEnum<FoldingStyleType> fromSchemaToTL(SchemaCode<soap10::qmowsns24__FoldingStyle> code,
                                                         const std::string& printer);
    static OptionalEnum<FoldingStyleType> fromSchemaToTL(soap20::qmows2ns__FoldingStyleTypeValues code,
                                                         const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> fromSchemaToTL(
        SchemaCode<soap10::qmowsns24__FoldingStyleConfig> code, const std::string& printer);
    // ---- job accounting consumption ----
    // One record per item in document order, copied as they are (absent
    // elements give "" or 0).
    static std::vector<MediaConsumption> fromSchemaToTL(
        const soap10::qmowsns24__MediaCollectionConsumption& list);
    static std::vector<MediaConsumption> fromSchemaToTL(
        const soap20::qmows2ns__MediaCollectionConsumption& list);
    // Texts looked up with soap. A unit other than l, cc, ml and pl gives no
    // amount, an unlisted colour {invalid, -2}, each with an assertion; every
    // item gives its record.
    static std::vector<InkConsumption> fromSchemaToTL(struct soap* soap,
                                                      const soap10::qmowsns24__InkCollectionConsumption& list,
                                                      const std::string& printer);
    // ---- media system, first generation ----
    // The same mappings as the second generation's, by name: status lists
    // give position v bit v (the first value none), the input ids, the
    // installation type and the media-system status v + 1, the output-device
    // type v; other codes assert and give bit 0, 0 or -1.
    static OptionalEnum<MediaSystemStatus> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__MediaSystemStatusFlags> code, const std::string& printer);
    static OptionalBitset<7> fromSchemaToTL(SchemaCode<soap10::qmowsns17__DrawerStatusFlags> code,
                                            const std::string& printer);
    static OptionalBitset<28> fromSchemaToTL(SchemaCode<soap10::qmowsns17__InputDeviceStatusFlags> code,
                                             const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::InstallationType> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__InstallationType> code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::InputId> fromSchemaToTL(
        SchemaCode<soap10::qmowsns15__InputDeviceIdForUI> code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::OutputDeviceType> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__OutputDeviceType> code, const std::string& printer);
    static OptionalBitset<31> fromSchemaToTL(SchemaCode<soap10::qmowsns17__OutputDeviceStatusFlags> code,
                                             const std::string& printer);
    static OptionalBitset<11> fromSchemaToTL(SchemaCode<soap10::qmowsns17__OutBinStatusFlags> code,
                                             const std::string& printer);
    // FanFoldTray 7 and CrossFoldTray 6 as in the second generation,
    // although this list has them the other way round.
    static OptionalEnum<IMediaSystemTypes::OutbinId> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__OutBinIdForUI> code, const std::string& printer);
    // Sixteen ids onto the model's twelve (Stacker1 is Stacker, TakeUpReel
    // is TUR, Folder1 is Folder, ...).
    static OptionalEnum<IMediaSystemTypes::OutputId> fromSchemaToTL(
        SchemaCode<soap10::qmowsns15__OutputDeviceIdForUI> code, const std::string& printer);
    // Position - 1 (Unknown -1 ... nl_NL 14); other codes assert, {valid, -2}.
    static OptionalEnum<ITolvane::Language> fromSchemaToTL(
        SchemaCode<soap10::qmowsns15__LanguageAndCountryType> code, const std::string& printer);
    // Folders: position v gives v (the title block position v - 1, from
    // unknown -1); other codes assert and give -1 (title block: -2).
    static OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__FolderFinishingUnitType> code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__FoldingStyleConfig> code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__FoldingStyleTitleBlockPosition> code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__EdgeFirst> code, const std::string& printer);
    static OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> fromSchemaToTL(
        SchemaCode<soap10::qmowsns17__FaceUpDown> code, const std::string& printer);
    // As the second generation's (soap: the context of the type-name look-up).
    static Versatype fromSchemaToTL(struct soap* soap, const soap10::qmowsns15__Versatype& value,
                                    const std::string& printer);
    static PropertyMap fromSchemaToTL(struct soap* soap,
                                      const soap10::qmowsns15__PropertyCollection& properties,
                                      const std::string& printer);
};

#endif
