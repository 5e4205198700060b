// The schema converter's job queue, job, page and accounting conversions.
#include "WS/schema/WSSchemaConverter.h"

#include <cstdint>

#include "WS/schema/SchemaConversionSupport.h"

using schemaconversion::firstGenerationVolume;
using schemaconversion::fromTable;
using schemaconversion::notValid;
using schemaconversion::unlisted;
using schemaconversion::valid;

// ---- job queues, jobs and pages ----

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;

// Schema code -> model value, one table per enumeration and generation.
const int32_t kQueueType1[] = {IJobQueueTypes::QueueTypeGeneric, IJobQueueTypes::QueueTypePrint,
                               IJobQueueTypes::QueueTypeScan,    IJobQueueTypes::QueueTypeDownload,
                               IJobQueueTypes::QueueTypeUpload,  IJobQueueTypes::QueueTypeMaxQueues};
// Copy sits at code 3 here, so the entries after it are one higher than in the first generation:
// Download is 3 in kQueueType1 but 4 here, and Upload moves from 4 to 5. A code therefore has to
// be read with the table of its own generation.
const int32_t kQueueType2[] = {IJobQueueTypes::QueueTypeGeneric,  IJobQueueTypes::QueueTypePrint,
                               IJobQueueTypes::QueueTypeScan,     IJobQueueTypes::QueueTypeCopy,
                               IJobQueueTypes::QueueTypeDownload, IJobQueueTypes::QueueTypeUpload,
                               IJobQueueTypes::QueueTypeMaxQueues};
// Both generations read their status from this one table, so an edit changes both. The position of
// an entry is its schema code (Running 0, Paused 1, PauseInProgress 2), so an entry put in the
// middle would shift the meaning of the ones behind it.
const int32_t kQueueStatus[] = {IJobQueueTypes::QueueStatusRunning, IJobQueueTypes::QueueStatusPaused,
                                IJobQueueTypes::QueueStatusPauseInProgress};
// The first generation has no PrintFromNetwork, no CancelledByJam.
const int32_t kJobSource1[] = {IJobTypes::JobSourceWeb,
                               IJobTypes::JobSourceIO,
                               IJobTypes::JobSourceScannerExternal,
                               IJobTypes::JobSourceScannerBuiltin,
                               IJobTypes::JobSourceInternal,
                               IJobTypes::JobSourceCalibration,
                               IJobTypes::JobSourceCloud,
                               IJobTypes::JobSourceIPP,
                               IJobTypes::JobSourceUSB,
                               IJobTypes::JobSourceMail,
                               IJobTypes::JobSourceApplication};
// Codes 0 to 10 agree with kJobSource1, and only code 11, PrintFromNetwork, is added. The tables
// stay separate so that an 11 from the first generation counts as unlisted instead of becoming a
// source that generation does not have.
const int32_t kJobSource2[] = {IJobTypes::JobSourceWeb,
                               IJobTypes::JobSourceIO,
                               IJobTypes::JobSourceScannerExternal,
                               IJobTypes::JobSourceScannerBuiltin,
                               IJobTypes::JobSourceInternal,
                               IJobTypes::JobSourceCalibration,
                               IJobTypes::JobSourceCloud,
                               IJobTypes::JobSourceIPP,
                               IJobTypes::JobSourceUSB,
                               IJobTypes::JobSourceMail,
                               IJobTypes::JobSourceApplication,
                               IJobTypes::JobSourcePrintFromNetwork};
// Used for both generations: codes 0 to 3 mean the same order in each.
const int32_t kPrintingOrder[] = {PrintingOrderPrintDirect, PrintingOrderPrintReverse,
                                  PrintingOrderFirstPageOnTop, PrintingOrderLastPageOnTop};
// The order differs from kHoldReason2 from code 5 on. Here 5 is RecoveredFromDisk and StackerOpen
// comes at 8, just before ManualRelease at 9.
const int32_t kHoldReason1[] = {HoldReasonNone,         HoldReasonPreview,      HoldReasonAccounting,
                                HoldReasonConflict,     HoldReasonAttendedMode, HoldReasonRecoveredFromDisk,
                                HoldReasonPrivacy,      HoldReasonUser,         HoldReasonStackerOpen,
                                HoldReasonManualRelease};
// StackerOpen moves up to code 5, which pushes RecoveredFromDisk, Privacy and User to 6, 7 and 8.
// ManualRelease is 9 in both generations, and ManualSheetLoad at 10 exists only here. Reading code
// 5 with the wrong table would turn an open stacker into a recovered job without any report, as
// both tables list a 5.
const int32_t kHoldReason2[] = {
    HoldReasonNone,         HoldReasonPreview,       HoldReasonAccounting,        HoldReasonConflict,
    HoldReasonAttendedMode, HoldReasonStackerOpen,   HoldReasonRecoveredFromDisk, HoldReasonPrivacy,
    HoldReasonUser,         HoldReasonManualRelease, HoldReasonManualSheetLoad};
// Codes 0 to 2, the part both generations have in common.
const int32_t kCompletionStatus1[] = {IJobTypes::JobCompletionStatusOk,
                                      IJobTypes::JobCompletionStatusCancelled,
                                      IJobTypes::JobCompletionStatusFailed};
// The first three codes match kCompletionStatus1; code 3 adds the job cancelled by a jam.
const int32_t kCompletionStatus2[] = {
    IJobTypes::JobCompletionStatusOk, IJobTypes::JobCompletionStatusCancelled,
    IJobTypes::JobCompletionStatusFailed, IJobTypes::JobCompletionStatusCancelledByJam};
// Twenty-eight entries, codes 0 to 27, with no Rotating among them. Only the first generation uses
// this table; the second computes its value in jobStatus2. Processing is code 7 here, the code
// that means Rotating in the second generation, so the two must not be swapped.
const int32_t kJobStatus1[] = {IJobTypes::JobStatusCheckingDestination,
                               IJobTypes::JobStatusConnected,
                               IJobTypes::JobStatusWaitingToDownload,
                               IJobTypes::JobStatusDownloading,
                               IJobTypes::JobStatusWaitingToScan,
                               IJobTypes::JobStatusScanning,
                               IJobTypes::JobStatusWaitingToProcess,
                               IJobTypes::JobStatusProcessing,
                               IJobTypes::JobStatusWaitingToPrint,
                               IJobTypes::JobStatusWaitingToWrite,
                               IJobTypes::JobStatusWriting,
                               IJobTypes::JobStatusOnHold,
                               IJobTypes::JobStatusPaused,
                               IJobTypes::JobStatusConflictBlocked,
                               IJobTypes::JobStatusPreparingToPrint,
                               IJobTypes::JobStatusPrinting,
                               IJobTypes::JobStatusPrintingInANest,
                               IJobTypes::JobStatusDrying,
                               IJobTypes::JobStatusFinishing,
                               IJobTypes::JobStatusEjecting,
                               IJobTypes::JobStatusFolding,
                               IJobTypes::JobStatusCancelling,
                               IJobTypes::JobStatusWaitingForRetrieval,
                               IJobTypes::JobStatusCompleted,
                               IJobTypes::JobStatusDeleting,
                               IJobTypes::JobStatusDeleted,
                               IJobTypes::JobStatusServicing,
                               IJobTypes::JobStatusQueuedInEngine};
// Shared by both generations, with None as code 0 and Document as code 1.
const int32_t kCollateType[] = {CollateTypeNone, CollateTypeDocument};
// Shared by both generations. The schema order is Public, Delete, Personal, Pin, for codes 0 to 3.
const int32_t kPrivacyLevel[] = {IJobTypes::PrivacyLevelPublic, IJobTypes::PrivacyLevelDelete,
                                 IJobTypes::PrivacyLevelPersonal, IJobTypes::PrivacyLevelPin};
// This generation starts at Fast, so 0, 1 and 2 are Fast, Normal and Best.
const int32_t kPrintQuality1[] = {PrintQualityFast, PrintQualityNormal, PrintQualityBest};
// Undefined and Autoselect come first, so Fast, Normal and Best are codes 2 to 4 instead of 0 to
// 2. Marvelous is 5, and Unknown at 6 is a listed value that the schema itself can send, not the
// result for an unlisted code.
const int32_t kPrintQuality2[] = {PrintQualityUndefined, PrintQualityAutoselect, PrintQualityFast,
                                  PrintQualityNormal,    PrintQualityBest,       PrintQualityMarvelous,
                                  PrintQualityUnknown};

// The second generation lists Rotating seventh; the other codes keep their
// numbers from WaitingToPrint on.
OptionalEnum<IJobTypes::JobStatus> jobStatus2(int code, const std::string& printer) {
    // Below Rotating the model counts from 1 where the schema counts from 0, so code 0 gives 1 and
    // code 6 gives 7.
    if (code >= 0 && code <= 6) {
        return valid<IJobTypes::JobStatus>(code + 1);
    }
    // Rotating takes a code of its own in the schema but has its place elsewhere in the model, so
    // it is named instead of computed. Its slot absorbs the offset of one: code 6 gives 7, and
    // code 8 already gives 8.
    if (code == 7) {
        return valid<IJobTypes::JobStatus>(IJobTypes::JobStatusRotating);
    }
    // From here the schema and model numbers are equal, so the code is passed on unchanged. This
    // holds only while the model enumeration keeps its numbering; a value inserted there below 32
    // would shift these results without a compile error.
    if (code >= 8 && code <= 32) {
        return valid<IJobTypes::JobStatus>(code);
    }
    // Reached for negative codes and for codes above 32. The code is reported, and the caller
    // still gets a value, the unknown status, so one odd job does not stop the conversion.
    unlisted(__LINE__, notValid("job status value"), printer);
    return valid<IJobTypes::JobStatus>(IJobTypes::JobStatusUnknownByTLH);
}

// Unlike the tables above, the schema code is the angle itself: 0, 90, 180 or 270 degrees.
// Automatic rotation has no angle and uses 271, one past the largest one. A number in between,
// such as 45, is not rounded but reported and returned as unknown. Both generations come through
// here.
OptionalEnum<IJobTypes::RotationType> rotation(int code, const std::string& printer) {
    switch (code) {
        case 0:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType0);
        case 90:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType90);
        case 180:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType180);
        case 270:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType270);
        case 271:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationTypeAuto);
        default:
            unlisted(__LINE__, notValid("rotation"), printer);
            return valid<IJobTypes::RotationType>(IJobTypes::RotationTypeUnknownByTLH);
    }
}

// User 0, Standard 1 in both generations.
OptionalEnum<FoldingStyleType> foldingStyle(int code, const std::string& printer) {
    // The two codes equal the model's numbers, so no table is needed and the code is passed on as
    // it is.
    if (code == 0 || code == 1) {
        return valid<FoldingStyleType>(code);
    }
    // Codes other than 0 and 1 are reported and become the unknown style.
    unlisted(__LINE__, notValid("folding style"), printer);
    return valid<FoldingStyleType>(FoldingStyleTypeUnknownByTLH);
}

// A template because the two generations have separate list types whose members carry the same
// names; the overloads near the end of the file call it with one or the other. Each item yields
// one entry, in the same order, even when all its fields are missing, so the result has the length
// of the input and an empty list gives an empty vector.
template <class List>
std::vector<MediaConsumption> mediaConsumption(const List& list) {
    std::vector<MediaConsumption> out;
    out.reserve(list.MediaConsumption.size());
    for (const auto& item : list.MediaConsumption) {
        MediaConsumption entry;
        // The item's fields are pointers and null stands for an element that was left out. Each is
        // tested before it is read: a missing text becomes an empty string and a missing amount
        // 0.0, so the caller can't tell a missing amount from a real zero.
        entry.paperId = item.PaperId != nullptr ? *item.PaperId : std::string();
        entry.paperVendor = item.PaperVendor != nullptr ? *item.PaperVendor : std::string();
        entry.squareAmount = item.SquareAmount != nullptr ? *item.SquareAmount : 0.0;
        entry.linearAmount = item.LinearAmount != nullptr ? *item.LinearAmount : 0.0;
        out.push_back(entry);
    }
    return out;
}

}  // namespace

// The type of the code picks the overload and with it the table. First-generation codes come
// wrapped in SchemaCode and are unpacked through value, while second-generation codes come as
// their own enumeration type. The pairs below follow the same pattern.
OptionalEnum<Tolvane::IJobQueueTypes::QueueType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobQueueType> code, const std::string& printer) {
    return fromTable<IJobQueueTypes::QueueType>(code.value, kQueueType1, notValid("job queue type"), printer);
}

OptionalEnum<Tolvane::IJobQueueTypes::QueueType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobQueueTypeValues code, const std::string& printer) {
    return fromTable<IJobQueueTypes::QueueType>(code, kQueueType2, notValid("job queue type"), printer);
}

OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobQueueStatusFlag> code, const std::string& printer) {
    // An unlisted first-generation status reads as running.
    const OptionalEnum<IJobQueueTypes::QueueStatus> status = fromTable<IJobQueueTypes::QueueStatus>(
        code.value, kQueueStatus, notValid("job queue status value"), printer);
    // The unknown result is replaced only after the table lookup, so the listed codes 0 to 2 pass
    // through untouched. Code 3, for example, comes back as Running, and callers of this overload
    // don't receive the unknown status.
    return status.value == IJobQueueTypes::QueueStatusUnknownByTLH
               ? valid<IJobQueueTypes::QueueStatus>(IJobQueueTypes::QueueStatusRunning)
               : status;
}

// The same table as for the first generation, but without the fallback to running: whatever
// fromTable gives for an unlisted code reaches the caller.
OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobQueueStatusFlagValues code, const std::string& printer) {
    return fromTable<IJobQueueTypes::QueueStatus>(code, kQueueStatus, notValid("job queue status value"),
                                                  printer);
}

OptionalEnum<Tolvane::IJobTypes::JobSource> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobSource> code, const std::string& printer) {
    return fromTable<IJobTypes::JobSource>(code.value, kJobSource1, notValid("job source"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobSource> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobSourceValues code, const std::string& printer) {
    return fromTable<IJobTypes::JobSource>(code, kJobSource2, notValid("job source"), printer);
}

OptionalEnum<PrintingOrder> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__PrintingOrder> code,
                                                           const std::string& printer) {
    return fromTable<PrintingOrder>(code.value, kPrintingOrder, notValid("job printing order value"),
                                    printer);
}

OptionalEnum<PrintingOrder> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PrintingOrderValues code,
                                                           const std::string& printer) {
    return fromTable<PrintingOrder>(code, kPrintingOrder, notValid("job printing order value"), printer);
}

// The hold reasons need the table of their own generation: code 8 is StackerOpen here and User in
// the overload below.
OptionalEnum<HoldReason> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__JobHoldReason> code,
                                                        const std::string& printer) {
    return fromTable<HoldReason>(code.value, kHoldReason1, notValid("job hold reason value"), printer);
}

OptionalEnum<HoldReason> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__JobHoldReasonValues code,
                                                        const std::string& printer) {
    return fromTable<HoldReason>(code, kHoldReason2, notValid("job hold reason value"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobCompletionStatusEnum> code, const std::string& printer) {
    return fromTable<IJobTypes::JobCompletionStatus>(code.value, kCompletionStatus1,
                                                     notValid("job completion status value"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobCompletionStatusEnumValues code, const std::string& printer) {
    return fromTable<IJobTypes::JobCompletionStatus>(code, kCompletionStatus2,
                                                     notValid("job completion status value"), printer);
}

// A plain table lookup is enough here. The second-generation overload goes through jobStatus2
// because its Rotating code breaks the regular numbering.
OptionalEnum<Tolvane::IJobTypes::JobStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobStatusEnum> code, const std::string& printer) {
    return fromTable<IJobTypes::JobStatus>(code.value, kJobStatus1, notValid("job status value"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobStatusEnumValues code, const std::string& printer) {
    return jobStatus2(code, printer);
}

OptionalEnum<CollateType> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__CollateType> code,
                                                         const std::string& printer) {
    return fromTable<CollateType>(code.value, kCollateType, notValid("collate type"), printer);
}

OptionalEnum<CollateType> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__CollateTypeValues code,
                                                         const std::string& printer) {
    return fromTable<CollateType>(code, kCollateType, notValid("collate type"), printer);
}

OptionalEnum<Tolvane::IJobTypes::PrivacyLevel> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__PrivacyLevel> code, const std::string& printer) {
    return fromTable<IJobTypes::PrivacyLevel>(code.value, kPrivacyLevel, notValid("privacy level"), printer);
}

OptionalEnum<Tolvane::IJobTypes::PrivacyLevel> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__PrivacyLevelValues code, const std::string& printer) {
    return fromTable<IJobTypes::PrivacyLevel>(code, kPrivacyLevel, notValid("privacy level"), printer);
}

// The first generation sends a list of flag texts, which are turned into codes one by one and
// collected in one mask. An empty list gives mask 0. A flag that appears twice changes nothing,
// because its bit is only set again.
ConflictMask qmowsConverter::fromSchemaToTL(struct soap* soap, const soap10::qmowsns24__ConflictMask& flags,
                                            const std::string& printer) {
    uint64_t bits = 0;
    for (const std::string& text : flags.ConflictFlag) {
        const int code = schemaCode(soap, text, soap10::soap_s2qmowsns24__ConflictFlag).value;
        // The code is also the bit number. Codes 1 and 3 give 2 + 8 = 10. Bit 0 is never set in
        // this overload, as the lowest code accepted here is 1.
        if (code >= 1 && code <= 14) {
            bits |= uint64_t(1) << code;
        } else if (code != 0) {
            unlisted(__LINE__, notValid("conflict flag"), printer);
        }
    }
    return ConflictMask(bits);
}

// The second generation passes a single flag, so the mask has exactly one bit set. A caller with
// several flags has to combine the results itself.
ConflictMask qmowsConverter::fromSchemaToTL(soap20::qmows2ns__JobConflictFlagValues code,
                                            const std::string& printer) {
    const int c = static_cast<int>(code);
    // The codes start at 0 here, so the bit is one higher than the code: code 0 gives bit 1 (mask
    // 2) and code 23 gives bit 24. This leaves bit 0 free for the flags handled below.
    if (c >= 0 && c <= 23) {
        return ConflictMask(uint64_t(1) << (c + 1));
    }
    // The two thickness flags are known to the schema but have no bit of their own. They share bit
    // 0 with unlisted codes; the difference is that only the unlisted ones are reported.
    if (c != soap20::qmows2ns__JobConflictFlagValues__MediaThickness &&
        c != soap20::qmows2ns__JobConflictFlagValues__OutputThickness) {
        unlisted(__LINE__, notValid("conflict flag"), printer);
    }
    return ConflictMask(1);
}

OptionalEnum<Tolvane::IJobTypes::RotationType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__Rotation> code, const std::string& printer) {
    return rotation(code.value, printer);
}

OptionalEnum<Tolvane::IJobTypes::RotationType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobRotationValues code, const std::string& printer) {
    return rotation(code, printer);
}

// Code 0 means Fast here and Undefined in the second generation, hence the separate tables.
OptionalEnum<PrintQuality> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__PrintQuality> code,
                                                          const std::string& printer) {
    return fromTable<PrintQuality>(code.value, kPrintQuality1, notValid("print quality"), printer);
}

OptionalEnum<PrintQuality> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PrintQualityValues code,
                                                          const std::string& printer) {
    return fromTable<PrintQuality>(code, kPrintQuality2, notValid("print quality"), printer);
}

OptionalEnum<FoldingStyleType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__FoldingStyle> code, const std::string& printer) {
    return foldingStyle(code.value, printer);
}

OptionalEnum<FoldingStyleType> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__FoldingStyleTypeValues code,
                                                              const std::string& printer) {
    return foldingStyle(code, printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__FoldingStyleConfig> code, const std::string& printer) {
    // NotFold, User, FolderSelects in the model's order.
    if (code.value >= 0 && code.value <= 2) {
        return valid<IMediaSystemTypes::FolderFoldingStyleConfig>(code.value);
    }
    // Other codes are reported and answered with the unknown configuration, as for the folding
    // style itself.
    unlisted(__LINE__, notValid("folding style config"), printer);
    return valid<IMediaSystemTypes::FolderFoldingStyleConfig>(
        IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH);
}

// ---- job accounting consumption ----

std::vector<MediaConsumption> qmowsConverter::fromSchemaToTL(
    const soap10::qmowsns24__MediaCollectionConsumption& list) {
    return mediaConsumption(list);
}

std::vector<MediaConsumption> qmowsConverter::fromSchemaToTL(
    const soap20::qmows2ns__MediaCollectionConsumption& list) {
    return mediaConsumption(list);
}

// Builds one entry per ink, in the order of the list. A bad volume unit or colour is reported but
// does not drop the entry, so the result always has as many entries as the list.
std::vector<InkConsumption> qmowsConverter::fromSchemaToTL(
    struct soap* soap, const soap10::qmowsns24__InkCollectionConsumption& list, const std::string& printer) {
    std::vector<InkConsumption> out;
    out.reserve(list.InkConsumption.size());
    for (const soap10::qmowsns24__InkConsumption& item : list.InkConsumption) {
        InkConsumption entry;
        // The amount is set to zero first, so an ink without an Amount element keeps a defined
        // value. That case is not reported; only a volume that is present and can't be converted
        // is.
        entry.amount = Volume(0, 0);
        if (item.Amount != nullptr && !firstGenerationVolume(*item.Amount, entry.amount, printer)) {
            unlisted(__LINE__, notValid("ink amount volume unit"), printer);
        }
        // Colour code k is the model's colour k - 1 ("Undefined" -1 ... "DigitalBlue2" 22).
        const int colour = item.InkName != nullptr
                               ? schemaCode(soap, *item.InkName, soap10::soap_s2qmowsns15__Color).value
                               : kUnlistedCode;
        // The upper limit is the last colour of the schema and is included. Code 0 gives the
        // model's -1, so a negative colour is a proper result here and must not be used as a sign
        // of failure.
        if (colour >= 0 && colour <= soap10::qmowsns15__Color__DigitalBlue2) {
            entry.colour = OptionalEnum<ITolvane::Color>(true, colour - 1);
        } else {
            unlisted(__LINE__, notValid("inkcolor"), printer);
            // The flag is false here and true for a listed colour, so a caller can tell the two
            // apart without comparing against the unknown value.
            entry.colour = OptionalEnum<ITolvane::Color>(false, ITolvane::ColorUnknownByTLH);
        }
        out.push_back(entry);
    }
    return out;
}
