/*
 * Copies the job and page elements of both schema generations into the program's job and page
 * records. The public methods pick a converter object, Second or First, and hand it to shared
 * templates that walk the settings, status, progress and accounting sections. The templates test
 * which elements were sent and call the setters, while the converter object handles what differs
 * between the generations, such as enumerated texts, lengths and times. An element that was not
 * sent leaves the record's value as it was, except for the conflict mask. Locks nest from job to
 * page to record.
 */
#include "WS/jobs/JobElementConversion.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/SchemaTextLookUp.h"
#include "WS/schema/WSSchemaConverter.h"
#include "printer/core/CoreLog.h"
#include "printer/jobs/records/IJob2DPrintAccounting.h"
#include "printer/jobs/records/IJob2DPrintProgress.h"
#include "printer/jobs/records/IJob2DPrintSettings.h"
#include "printer/jobs/records/IJob2DPrintStatus.h"
#include "printer/jobs/records/IPage2DPrintAccounting.h"
#include "printer/jobs/records/IPage2DPrintProgress.h"
#include "printer/jobs/records/IPage2DPrintSettings.h"
#include "printer/jobs/records/IPage2DPrintStatus.h"

namespace WebServiceHost {

namespace {

const char kUnit[] = "WS/JobElementConversion";
using Tolvane::IJobTypes;

// Text for the report only. The test itself stands in updatePageSettings, and the two have to be
// kept in step by hand.
const char kPageSizeCondition[] =
    "(wsPageSettings->PageSize != (0)) && (wsPageSettings->PageSize->Width != (0)) && "
    "(wsPageSettings->PageSize->Height != (0))";

// A job's or page's record that is missing or not of the print kind.
void missingRecord(int line, const char* condition) {
    reportAssertionPlain(kUnit, line, condition);
}

template <class E>
OptionalEnum<E> valid(int32_t value) {
    return OptionalEnum<E>(true, value);
}

// Guards the plain job texts: an empty one counts as not sent and does not overwrite what the
// record already holds.
bool filled(const std::string* text) {
    return text != nullptr && !text->empty();
}

// Seconds since 1970; a time before then counts as 0.
template <class T>
int64_t seconds(T time) {
    // Both a negative count and the 0 of an unreadable date-time end as 0, so a stored 0 does not
    // tell which of them was sent.
    return time < 0 ? 0 : static_cast<int64_t>(time);
}

// The second generation: an enumerated text becomes its schema code only when
// it is exactly one of the schema's names; any other text gives the
// conversion's fallback, silently.
class Second {
public:
    Second(struct soap* soap, const std::string& printer) : soap_(soap), printer_(printer) {}

    // The job-settings texts of an enumeration are taken only when not empty.
    static constexpr bool kEnumTextsWhenNotEmpty = true;

    // Like the other enumeration getters of this class, it only names the schema's pair of text
    // functions and the fallback; convert does the work. The functions fix the schema type, the
    // fallback fixes the result type.
    OptionalEnum<IJobTypes::JobSource> getJobSource(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__JobSourceValues,
                       soap20::soap_qmows2ns__JobSourceValues2s,
                       valid<IJobTypes::JobSource>(IJobTypes::JobSourceUnknownByTLH));
    }
    OptionalEnum<IJobTypes::PrivacyLevel> getPrivacyLevel(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__PrivacyLevelValues,
                       soap20::soap_qmows2ns__PrivacyLevelValues2s,
                       valid<IJobTypes::PrivacyLevel>(IJobTypes::PrivacyLevelUnknownByTLH));
    }
    OptionalEnum<PrintingOrder> getPrintingOrder(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__PrintingOrderValues,
                       soap20::soap_qmows2ns__PrintingOrderValues2s,
                       valid<PrintingOrder>(PrintingOrderUnknownByTLH));
    }
    OptionalEnum<CollateType> getCollateType(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__CollateTypeValues,
                       soap20::soap_qmows2ns__CollateTypeValues2s,
                       valid<CollateType>(CollateTypeUnknownByTLH));
    }
    OptionalEnum<IJobTypes::JobCompletionStatus> getCompletionStatus(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__JobCompletionStatusEnumValues,
                       soap20::soap_qmows2ns__JobCompletionStatusEnumValues2s,
                       valid<IJobTypes::JobCompletionStatus>(IJobTypes::JobCompletionStatusUnknownByTLH));
    }
    OptionalEnum<IJobTypes::JobStatus> getJobStatus(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__JobStatusEnumValues,
                       soap20::soap_qmows2ns__JobStatusEnumValues2s,
                       valid<IJobTypes::JobStatus>(IJobTypes::JobStatusUnknownByTLH));
    }
    OptionalEnum<HoldReason> getHoldReason(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__JobHoldReasonValues,
                       soap20::soap_qmows2ns__JobHoldReasonValues2s,
                       valid<HoldReason>(HoldReasonUnknownByTLH));
    }
    // The union of the flags' bits; a flag that is no name gives bit 0; no
    // list gives the empty set.
    ConflictMask conflicts(const soap20::qmows2ns__JobConflictMask* mask) const {
        ConflictMask out(0);
        if (mask != nullptr) {
            for (const std::string& flag : mask->ConflictFlag) {
                out.bits |= convert(flag, soap20::soap_s2qmows2ns__JobConflictFlagValues,
                                    soap20::soap_qmows2ns__JobConflictFlagValues2s, ConflictMask(1))
                                .bits;
            }
        }
        return out;
    }
    OptionalEnum<IJobTypes::RotationType> getRotation(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__JobRotationValues,
                       soap20::soap_qmows2ns__JobRotationValues2s,
                       valid<IJobTypes::RotationType>(IJobTypes::RotationTypeUnknownByTLH));
    }
    OptionalEnum<FoldingStyleType> getFoldingStyle(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__FoldingStyleTypeValues,
                       soap20::soap_qmows2ns__FoldingStyleTypeValues2s,
                       valid<FoldingStyleType>(FoldingStyleTypeUnknownByTLH));
    }
    OptionalEnum<PrintQuality> getPrintQuality(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__PrintQualityValues,
                       soap20::soap_qmows2ns__PrintQualityValues2s,
                       valid<PrintQuality>(PrintQualityUnknownByTLH));
    }
    OptionalEnum<IMediaSystemTypes::InputId> getInputIdForUI(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__InputIdValues, soap20::soap_qmows2ns__InputIdValues2s,
                       valid<IMediaSystemTypes::InputId>(IMediaSystemTypes::InputIdUnknownByTLH));
    }
    OptionalEnum<IMediaSystemTypes::OutputId> getOutputIdForUI(const std::string& text) const {
        return convert(text, soap20::soap_s2qmows2ns__OutputIdValues, soap20::soap_qmows2ns__OutputIdValues2s,
                       valid<IMediaSystemTypes::OutputId>(IMediaSystemTypes::OutputIdUnknownByTLH));
    }
    // A unit text that is no schema unit gives a zero length in microns.
    Length getLength(const soap20::qmows2ns__Dimension& dimension) const {
        // Left without a value on purpose of the look-up: it is read only after the look-up has
        // succeeded.
        soap20::qmows2ns__UnitValues unit;
        if (!lookUpSchemaText(soap_, dimension.Unit, soap20::soap_s2qmows2ns__UnitValues,
                              soap20::soap_qmows2ns__UnitValues2s, unit)) {
            return Length(0.0, 0.0);
        }
        return qmowsConverter::fromDimensionToMicrons(dimension, unit, "n/a");
    }
    // Amount first, then the colour; a name that is no colour gives -2.
    std::vector<InkConsumption> getInkCollectionConsumption(
        const soap20::qmows2ns__InkCollectionConsumption& list) const {
        std::vector<InkConsumption> out;
        out.reserve(list.InkConsumption.size());
        for (const soap20::qmows2ns__InkConsumption& item : list.InkConsumption) {
            InkConsumption entry;
            entry.amount = item.Amount != nullptr
                               ? qmowsConverter::fromCapacityToVolume(soap_, *item.Amount, printer_)
                               : Volume(0, 0);
            entry.colour = item.InkName != nullptr
                               ? convert(*item.InkName, soap20::soap_s2qmows2ns__ColorValues,
                                         soap20::soap_qmows2ns__ColorValues2s,
                                         valid<ITolvane::Color>(ITolvane::ColorUnknownByTLH))
                               : valid<ITolvane::Color>(ITolvane::ColorUnknownByTLH);
            out.push_back(entry);
        }
        return out;
    }
    // The two generations name this element differently, which is why the step belongs to the
    // converter object and not to the shared template. It is called with the record already
    // locked.
    void setFoldingStyleConfig(const soap20::qmows2ns__Page2DPrintSettings& in,
                               Tolvane::IPage2DPrintSettings& record) const {
        if (in.FoldingStyleStandardConfig != nullptr) {
            record.setFoldingStyleStandard(
                qmowsConverter::getFoldingStyleConfig(soap_, in.FoldingStyleStandardConfig, printer_));
        }
    }

    // A date-time text as seconds; one that is no date-time reads 0 with its
    // line.
    int64_t timestamp(const std::string& text, const char* element) const {
        return readDateTimeText(&text, "JobElementConversion::updateJob", element, printer_);
    }

private:
    template <class R, class E>
    R convert(const std::string& text, int (*toCode)(struct soap*, const char*, E*),
              const char* (*toText)(struct soap*, E), R fallback) const {
        E code;
        // On failure the code is not read at all, and the fallback is returned as it was given.
        if (!lookUpSchemaText(soap_, text, toCode, toText, code)) {
            return fallback;
        }
        return qmowsConverter::fromSchemaToTL(code, printer_);
    }

    struct soap* soap_;
    // A reference, not a copy: the string must outlive this object. The public methods keep to
    // this by making the object as a temporary for a single call.
    const std::string& printer_;
};

// A first-generation text through its converter, as its code.
template <class E>
auto firstGenerationValue(struct soap* soap, const std::string& printer, const std::string& text,
                          int (*toCode)(struct soap*, const char*, E*)) {
    return qmowsConverter::fromSchemaToTL(qmowsConverter::schemaCode(soap, text, toCode), printer);
}

// The first generation: every enumerated text goes to its converter as its
// code, which asserts on a value outside its table.
class First {
public:
    First(struct soap* soap, const std::string& printer) : soap_(soap), printer_(printer) {}

    // The job-settings enumerations are taken whenever present.
    static constexpr bool kEnumTextsWhenNotEmpty = false;

    OptionalEnum<IJobTypes::JobSource> getJobSource(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__JobSource);
    }
    OptionalEnum<IJobTypes::PrivacyLevel> getPrivacyLevel(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__PrivacyLevel);
    }
    OptionalEnum<PrintingOrder> getPrintingOrder(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__PrintingOrder);
    }
    OptionalEnum<CollateType> getCollateType(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__CollateType);
    }
    OptionalEnum<IJobTypes::JobCompletionStatus> getCompletionStatus(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__JobCompletionStatusEnum);
    }
    OptionalEnum<IJobTypes::JobStatus> getJobStatus(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__JobStatusEnum);
    }
    OptionalEnum<HoldReason> getHoldReason(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__JobHoldReason);
    }
    // An absent mask gives the empty set, as in Second. A mask that was sent goes to its converter
    // whole and is not joined flag by flag here.
    ConflictMask conflicts(const soap10::qmowsns24__ConflictMask* mask) const {
        return mask != nullptr ? qmowsConverter::fromSchemaToTL(soap_, *mask, printer_) : ConflictMask(0);
    }
    OptionalEnum<IJobTypes::RotationType> getRotation(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__Rotation);
    }
    OptionalEnum<FoldingStyleType> getFoldingStyle(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__FoldingStyle);
    }
    OptionalEnum<PrintQuality> getPrintQuality(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns24__PrintQuality);
    }
    OptionalEnum<IMediaSystemTypes::InputId> getInputIdForUI(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns15__InputDeviceIdForUI);
    }
    OptionalEnum<IMediaSystemTypes::OutputId> getOutputIdForUI(const std::string& text) const {
        return firstGenerationValue(soap_, printer_, text, soap10::soap_s2qmowsns15__OutputDeviceIdForUI);
    }
    Length getLength(const soap10::qmowsns15__Dimension& dimension) const {
        return qmowsConverter::fromDimensionToMicrons(dimension, printer_);
    }
    // The first generation counts seconds as an integer.
    static int64_t timestamp(LONG64 seconds, const char*) { return seconds; }
    std::vector<InkConsumption> getInkCollectionConsumption(
        const soap10::qmowsns24__InkCollectionConsumption& list) const {
        return qmowsConverter::fromSchemaToTL(soap_, list, printer_);
    }
    // The first generation sends this setting as one enumerated text, so it takes the common path
    // through firstGenerationValue. An absent text leaves the record's setting alone.
    void setFoldingStyleConfig(const soap10::qmowsns24__Page2DPrintSettings& in,
                               Tolvane::IPage2DPrintSettings& record) const {
        if (in.FoldingStyleConfig != nullptr) {
            record.setFoldingStyleStandard(firstGenerationValue(
                soap_, printer_, *in.FoldingStyleConfig, soap10::soap_s2qmowsns24__FoldingStyleConfig));
        }
    }

private:
    struct soap* soap_;
    // Holds the jobs URI in place of the printer name when the caller gave one. It is a reference
    // too, so the string must outlive this object.
    const std::string& printer_;
};

template <class G>
bool enumText(const std::string* text) {
    return text != nullptr && (!G::kEnumTextsWhenNotEmpty || !text->empty());
}

// Each record in two forms: the general record's fields, then the print
// record's own, each form under its own lock of the record.

template <class G, class In>
void updateJobSettings(const G& g, const In& in, Tolvane::IJobSettings* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "jobSettings");
        return;
    }
    // Held to the end of the function, so a thread that locks the record sees these fields either
    // all before or all after the update.
    std::lock_guard<Tolvane::IJobSettings> locked(*record);
    if (filled(in.JobUUID)) {
        record->setJobUuid(*in.JobUUID);
    }
    if (filled(in.JobName)) {
        record->setName(*in.JobName);
    }
    if (filled(in.Account)) {
        record->setAccount(*in.Account);
    }
    if (enumText<G>(in.Source)) {
        record->setJobSource(g.getJobSource(*in.Source));
    }
    if (filled(in.ApplicationName)) {
        record->setAppName(*in.ApplicationName);
    }
    if (filled(in.ApplicationVersion)) {
        record->setAppVersion(*in.ApplicationVersion);
    }
    if (filled(in.ApplicationUUID)) {
        record->setAppUuid(*in.ApplicationUUID);
    }
    if (filled(in.UserName)) {
        record->setUser(*in.UserName);
    }
    if (filled(in.HostName)) {
        record->setHostName(*in.HostName);
    }
    if (enumText<G>(in.PrivacyLevel)) {
        record->setPrivacy(g.getPrivacyLevel(*in.PrivacyLevel));
    }
    if (filled(in.PDLName)) {
        record->setPdlName(*in.PDLName);
    }
}

template <class G, class In>
void updateJobSettings(const G& g, const In& in, Tolvane::IJob2DPrintSettings* record) {
    // The cast selects the overload for the general record. Without it the call would pick this
    // same function again and never end.
    updateJobSettings(g, in, static_cast<Tolvane::IJobSettings*>(record));
    // The general form has already returned on a null record and reported it, so one missing
    // record gives two reports, each with its own line.
    if (record == nullptr) {
        missingRecord(__LINE__, "jobSettings");
        return;
    }
    // The general form has released its lock by now. The two locks follow each other and are not
    // nested, so this does not depend on the record's lock being recursive.
    std::lock_guard<Tolvane::IJob2DPrintSettings> locked(*record);
    // Numbers are tested for presence only: a 0 that was sent is stored, an absent element keeps
    // the old count.
    if (in.RequestedCopies != nullptr) {
        record->setCopies(*in.RequestedCopies);
    }
    // Tested for null only, so an empty text is converted in both generations, unlike the source
    // and privacy level above.
    if (in.PrintingOrder != nullptr) {
        record->setPrintingOrder(g.getPrintingOrder(*in.PrintingOrder));
    }
    if (in.NumberOfPagesPerCopy != nullptr) {
        record->setPagesPerCopy(*in.NumberOfPagesPerCopy);
    }
    if (in.CollateType != nullptr) {
        record->setCollateType(g.getCollateType(*in.CollateType));
    }
}

template <class G, class In>
void updateJobStatus(const G& g, const In& in, Tolvane::IJobStatus* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "jobStatus");
        return;
    }
    std::lock_guard<Tolvane::IJobStatus> locked(*record);
    if (in.CompletionStatus != nullptr) {
        record->setCompletionStatus(g.getCompletionStatus(*in.CompletionStatus));
    }
    if (in.JobStatus != nullptr) {
        record->setJobStatus(g.getJobStatus(*in.JobStatus));
    }
}

template <class G, class In>
void updateJobStatus(const G& g, const In& in, Tolvane::IJob2DPrintStatus* record) {
    updateJobStatus(g, in, static_cast<Tolvane::IJobStatus*>(record));
    if (record == nullptr) {
        missingRecord(__LINE__, "jobStatus");
        return;
    }
    std::lock_guard<Tolvane::IJob2DPrintStatus> locked(*record);
    if (in.HoldReason != nullptr) {
        record->setHoldReason(g.getHoldReason(*in.HoldReason));
    }
    if (in.ConflictingPage != nullptr) {
        record->setConflictingPage(*in.ConflictingPage);
    }
    // An absent or empty list: no conflict.
    record->setConflictMask(g.conflicts(in.ConflictMask));
}

template <class In>
void updateJobProgress(const In& in, Tolvane::IJobProgress* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "jobProgress");
        return;
    }
    std::lock_guard<Tolvane::IJobProgress> locked(*record);
    if (in.ProgressPercentage != nullptr) {
        // Only the type changes, not the scale: 50 percent is stored as 50.0.
        record->setProgress(static_cast<double>(*in.ProgressPercentage));
    }
}

template <class In>
void updateJobProgress(const In& in, Tolvane::IJob2DPrintProgress* record) {
    updateJobProgress(in, static_cast<Tolvane::IJobProgress*>(record));
    if (record == nullptr) {
        missingRecord(__LINE__, "jobProgress");
        return;
    }
    std::lock_guard<Tolvane::IJob2DPrintProgress> locked(*record);
    if (in.NumberOfPrintedPages != nullptr) {
        record->setPrintedPages(*in.NumberOfPrintedPages);
    }
    if (in.NumberOfPrintedPagesCurrentCopy != nullptr) {
        record->setPrintedPagesCurrentCopy(*in.NumberOfPrintedPagesCurrentCopy);
    }
    if (in.NumberOfPrintedCopies != nullptr) {
        record->setPrintedCopies(*in.NumberOfPrintedCopies);
    }
    if (in.EstimatedPrintingTime != nullptr) {
        record->setEstimatedPrintingTime(*in.EstimatedPrintingTime);
    }
}

template <class G, class In>
void updateJobAccounting(const G& g, const In& in, Tolvane::IJobAccounting* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "jobAccounting");
        return;
    }
    std::lock_guard<Tolvane::IJobAccounting> locked(*record);
    if (in.SubmissionTimestamp != nullptr) {
        record->setSubmissionTimestamp(
            seconds(g.timestamp(*in.SubmissionTimestamp, "Accounting/SubmissionTimestamp")));
    }
    if (in.CompletionTimestamp != nullptr) {
        record->setCompletionTimestamp(
            seconds(g.timestamp(*in.CompletionTimestamp, "Accounting/CompletionTimestamp")));
    }
}

template <class G, class In>
void updateJobAccounting(const G& g, const In& in, Tolvane::IJob2DPrintAccounting* record) {
    updateJobAccounting(g, in, static_cast<Tolvane::IJobAccounting*>(record));
    if (record == nullptr) {
        missingRecord(__LINE__, "jobAccounting");
        return;
    }
    std::lock_guard<Tolvane::IJob2DPrintAccounting> locked(*record);
    if (in.ArrivalTimestamp != nullptr) {
        record->setArrivalTimestamp(
            seconds(g.timestamp(*in.ArrivalTimestamp, "Accounting/ArrivalTimestamp")));
    }
    if (in.PrintingTimestamp != nullptr) {
        record->setPrintingTimestamp(
            seconds(g.timestamp(*in.PrintingTimestamp, "Accounting/PrintingTimestamp")));
    }
    // Media consumption is converted by an overload for the element's type alone. Ink consumption
    // goes through the converter object, because it needs the context and the printer name.
    if (in.MediaCollectionConsumption != nullptr) {
        record->setMediaConsumption(qmowsConverter::fromSchemaToTL(*in.MediaCollectionConsumption));
    }
    if (in.InkCollectionConsumption != nullptr) {
        record->setInkConsumption(g.getInkCollectionConsumption(*in.InkCollectionConsumption));
    }
}

// Page width, height, rotation and preview only with a whole page size.
template <class G, class In>
void updatePageSettings(const G& g, const In& in, Tolvane::IPage2DSettings* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "pageSettings");
        return;
    }
    std::lock_guard<Tolvane::IPage2DSettings> locked(*record);
    // Checked before the first setter, so a page never gets a width without its height. The return
    // ends the general form only: the print form that called it still sets copies, media and the
    // rest.
    if (in.PageSize == nullptr || in.PageSize->Width == nullptr || in.PageSize->Height == nullptr) {
        reportAssertionPlain(kUnit, __LINE__, kPageSizeCondition);
        return;
    }
    record->setPageWidth(g.getLength(*in.PageSize->Width));
    record->setPageHeight(g.getLength(*in.PageSize->Height));
    if (in.Rotation != nullptr) {
        record->setRotation(g.getRotation(*in.Rotation));
    }
    if (in.PreviewFilePath != nullptr) {
        record->setPreviewFile(*in.PreviewFilePath);
    }
}

template <class G, class In>
void updatePageSettings(const G& g, const In& in, Tolvane::IPage2DPrintSettings* record) {
    updatePageSettings(g, in, static_cast<Tolvane::IPage2DSettings*>(record));
    if (record == nullptr) {
        missingRecord(__LINE__, "pageSettings");
        return;
    }
    std::lock_guard<Tolvane::IPage2DPrintSettings> locked(*record);
    if (in.Copies != nullptr) {
        record->setCopies(*in.Copies);
    }
    if (in.MediaSource != nullptr) {
        record->setMediaSource(g.getInputIdForUI(*in.MediaSource));
    }
    if (in.MediaDestination != nullptr) {
        record->setMediaDestination(g.getOutputIdForUI(*in.MediaDestination));
    }
    if (in.FoldingStyle != nullptr) {
        record->setFoldingStyle(g.getFoldingStyle(*in.FoldingStyle));
    }
    // Stored as sent, even when empty, unlike the job's texts, which must be filled to be taken.
    if (in.MediaType != nullptr) {
        record->setMediaType(*in.MediaType);
    }
    if (in.PrintQuality != nullptr) {
        record->setPrintQuality(g.getPrintQuality(*in.PrintQuality));
    }
    if (in.EconomodeOn != nullptr) {
        record->setEconomode(*in.EconomodeOn);
    }
    if (in.MaximumDetailOn != nullptr) {
        record->setMaximumDetail(*in.MaximumDetailOn);
    }
    // Runs under the lock taken above, so the folding style and its configuration change together
    // for a thread that locks the record.
    g.setFoldingStyleConfig(in, *record);
}

template <class G, class In>
void updatePageStatus(const G& g, const In& in, Tolvane::IPage2DStatus* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "pageStatus");
        return;
    }
    std::lock_guard<Tolvane::IPage2DStatus> locked(*record);
    if (in.PageStatus != nullptr) {
        record->setStatus(g.getJobStatus(*in.PageStatus));
    }
    if (in.CompletionStatus != nullptr) {
        record->setCompletionStatus(g.getCompletionStatus(*in.CompletionStatus));
    }
}

template <class G, class In>
void updatePageStatus(const G& g, const In& in, Tolvane::IPage2DPrintStatus* record) {
    updatePageStatus(g, in, static_cast<Tolvane::IPage2DStatus*>(record));
    if (record == nullptr) {
        missingRecord(__LINE__, "pageStatus");
        return;
    }
    std::lock_guard<Tolvane::IPage2DPrintStatus> locked(*record);
    if (in.CopyIndex != nullptr) {
        record->setCopyIndex(*in.CopyIndex);
    }
}

template <class In>
void updatePageProgress(const In& in, Tolvane::IPage2DProgress* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "pageProgress");
        return;
    }
    std::lock_guard<Tolvane::IPage2DProgress> locked(*record);
    if (in.ProgressPercentage != nullptr) {
        record->setProgress(static_cast<double>(*in.ProgressPercentage));
    }
}

template <class In>
void updatePageProgress(const In& in, Tolvane::IPage2DPrintProgress* record) {
    updatePageProgress(in, static_cast<Tolvane::IPage2DProgress*>(record));
    if (record == nullptr) {
        missingRecord(__LINE__, "pageProgress");
        return;
    }
    std::lock_guard<Tolvane::IPage2DPrintProgress> locked(*record);
    if (in.NumberOfPrintedCopies != nullptr) {
        record->setPrintedCopies(*in.NumberOfPrintedCopies);
    }
    if (in.EstimatedPrintingTime != nullptr) {
        record->setEstimatedPrintingTime(*in.EstimatedPrintingTime);
    }
}

// The general page accounting has no field of its own.
void updatePageAccounting(Tolvane::IPage2DAccounting* record) {
    if (record == nullptr) {
        missingRecord(__LINE__, "pageAccounting");
        return;
    }
    // Taken and released at once with nothing set in between. A general field added later belongs
    // behind this line.
    std::lock_guard<Tolvane::IPage2DAccounting> locked(*record);
}

template <class G, class In>
void updatePageAccounting(const G& g, const In& in, Tolvane::IPage2DPrintAccounting* record) {
    updatePageAccounting(static_cast<Tolvane::IPage2DAccounting*>(record));
    if (record == nullptr) {
        missingRecord(__LINE__, "pageAccounting");
        return;
    }
    std::lock_guard<Tolvane::IPage2DPrintAccounting> locked(*record);
    if (in.MediaSourceUsed != nullptr) {
        record->setMediaSourceUsed(g.getInputIdForUI(*in.MediaSourceUsed));
    }
    if (in.MediaDestinationUsed != nullptr) {
        record->setMediaDestinationUsed(g.getOutputIdForUI(*in.MediaDestinationUsed));
    }
    if (in.MediaCollectionConsumption != nullptr) {
        record->setMediaConsumption(qmowsConverter::fromSchemaToTL(*in.MediaCollectionConsumption));
    }
    if (in.InkCollectionConsumption != nullptr) {
        record->setInkConsumption(g.getInkCollectionConsumption(*in.InkCollectionConsumption));
    }
    // The two coverages only as a pair.
    if (in.GrayPixelCoverage != nullptr && in.ColorPixelCoverage != nullptr) {
        record->setGrayPixelCoverage(*in.GrayPixelCoverage);
        record->setColorPixelCoverage(*in.ColorPixelCoverage);
    }
}

template <class G, class In>
void updatePageWith(const G& g, Tolvane::PagePrint& page, const In& in) {
    std::lock_guard<Tolvane::PagePrint> locked(page);
    if (in.Settings != nullptr) {
        // The cast gives null for a record of another kind, which the update function handles like
        // a missing one. The same holds for the three sections below.
        updatePageSettings(g, *in.Settings, dynamic_cast<Tolvane::IPage2DPrintSettings*>(page.settings()));
    }
    if (in.Status != nullptr) {
        updatePageStatus(g, *in.Status, dynamic_cast<Tolvane::IPage2DPrintStatus*>(page.status()));
    }
    if (in.Progress != nullptr) {
        updatePageProgress(*in.Progress, dynamic_cast<Tolvane::IPage2DPrintProgress*>(page.progress()));
    }
    if (in.Accounting != nullptr) {
        updatePageAccounting(g, *in.Accounting,
                             dynamic_cast<Tolvane::IPage2DPrintAccounting*>(page.accounting()));
    }
}

// The low 32 bits of a page element's ID are the page id.
template <class Page>
bool pageId(const Page& page, uint32_t& id) {
    if (page.ID == nullptr) {
        return false;
    }
    id = static_cast<uint32_t>(*page.ID);
    return true;
}

template <class G, class In>
void updateJobWith(const G& g, Tolvane::JobPrintImpl& job, const In& in) {
    std::lock_guard<Tolvane::JobPrintImpl> locked(job);
    if (in.Priority != nullptr) {
        job.setJobPriority(*in.Priority);
    }
    // The count is the Page elements sent; NumberOfPages is not consulted.
    if (in.Pages != nullptr) {
        // Elements without an ID count here but not in the list of ids below: three elements, one
        // of them without an ID, give a count of 3 and two ids.
        job.setNumPages(static_cast<uint32_t>(in.Pages->Page.size()));
    }
    if (in.Settings != nullptr) {
        updateJobSettings(g, *in.Settings, dynamic_cast<Tolvane::IJob2DPrintSettings*>(job.settings()));
    }
    if (in.Status != nullptr) {
        updateJobStatus(g, *in.Status, dynamic_cast<Tolvane::IJob2DPrintStatus*>(job.status()));
    }
    if (in.Progress != nullptr) {
        updateJobProgress(*in.Progress, dynamic_cast<Tolvane::IJob2DPrintProgress*>(job.progress()));
    }
    if (in.Accounting != nullptr) {
        updateJobAccounting(g, *in.Accounting,
                            dynamic_cast<Tolvane::IJob2DPrintAccounting*>(job.accounting()));
    }
    // No Pages element means that nothing was said about the pages, so they stay. An empty one is
    // different: it sets the count to 0 and passes on an empty list, which names no page to keep.
    if (in.Pages == nullptr) {
        return;
    }
    // The listed ids as sent (repeats included); pages not listed go, a page
    // element without an ID names no page.
    std::vector<uint32_t> ids;
    ids.reserve(in.Pages->Page.size());
    for (const auto& element : in.Pages->Page) {
        uint32_t id = 0;
        if (pageId(element, id)) {
            ids.push_back(id);
        }
    }
    // Has to come before the look-ups below, so that findPage works on the collection already
    // brought in line with the listed ids.
    job.pageCollectionUpdated(ids);
    // A second pass over the same elements in the order sent. When an id is repeated, its page is
    // updated once for each element, and the later one wins for the fields it carries.
    for (const auto& element : in.Pages->Page) {
        uint32_t id = 0;
        // Null for an element without an ID, for an id the job does not know and for a page of
        // another kind. Such an element is passed over without a report.
        Tolvane::PagePrint* page =
            pageId(element, id) ? dynamic_cast<Tolvane::PagePrint*>(job.findPage(id)) : nullptr;
        if (page != nullptr) {
            updatePageWith(g, *page, element);
        }
    }
}

}  // namespace

// The one context serves the text look-ups of both generations. It is kept as a pointer, so it has
// to stay valid as long as updates are made through this object.
JobElementConversion::JobElementConversion(struct soap* schema2, std::string printerName)
    : schema2_(schema2), printerName_(std::move(printerName)) {}

void JobElementConversion::updateJob(Tolvane::JobPrintImpl& job,
                                     const soap20::qmows2ns__Job2DPrint& element) const {
    // The converter object lives until this call returns, which is as long as its reference to the
    // printer name is needed.
    updateJobWith(Second(schema2_, printerName_), job, element);
}

void JobElementConversion::updateJob(Tolvane::JobPrintImpl& job, const soap10::qmowsns24__Job2DPrint& element,
                                     const std::string& jobsUri) const {
    // A jobs URI that is not empty stands in for the printer name in everything First passes on to
    // the conversions; with an empty one the printer name is used.
    updateJobWith(First(schema2_, jobsUri.empty() ? printerName_ : jobsUri), job, element);
}

// Updates a single page and takes the page's lock, not the job's. The element's ID is not compared
// with the page, so the caller must pass the page the element belongs to.
void JobElementConversion::updatePage(Tolvane::PagePrint& page,
                                      const soap20::qmows2ns__Page2DPrint& element) const {
    updatePageWith(Second(schema2_, printerName_), page, element);
}

void JobElementConversion::updatePage(Tolvane::PagePrint& page, const soap10::qmowsns24__Page2DPrint& element,
                                      const std::string& jobsUri) const {
    // Chooses between URI and printer name as the job update does, so a page gets the same name
    // whether it is updated alone or with its job.
    updatePageWith(First(schema2_, jobsUri.empty() ? printerName_ : jobsUri), page, element);
}

}  // namespace WebServiceHost
