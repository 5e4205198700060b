// The MediaSystem tree readers of both generations: the overall state, the
// cutter setting, the drawers and the input devices they hold, the output
// devices with their outbins and a folder's own properties; the second
// generation's cutting devices are read in WSRetrievalCuttingDevices.cpp.
// The steps both generations share are one template each; a generation
// class converts its texts and dimensions and says what its documents hold.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/schema/WsSeverityConversion.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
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
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// The unit name handed to TLAssert when readOutbin can neither add nor find an outbin; the
// assertions made through assertion() pass a line and a text and do not name it here.
const char kUnit[] = "WS/WSRetrievalMediaSystem";
// What readMediaSystem returns when the overall state is not initialised or initialising. The
// state itself has been stored by then, but settings, drawers and devices have not been looked at,
// so the caller has to read again to get them.
constexpr int kNotInitialised = 4;
// Masks over the input-device status bits, with the values 2, 16 and 64. They are compared with
// what the inputDeviceStatus converters return, so they must stay in step with the bit positions
// those converters use. The second generation's emptiness test becomes 2 | 64 = 66, the first
// generation's is 2 alone.
constexpr uint64_t kNoMediaBit = uint64_t(1) << 1;
constexpr uint64_t kInitializingBit = uint64_t(1) << 4;
constexpr uint64_t kNotActiveBit = uint64_t(1) << 6;

// One loaded medium as the document tells it; the last entry wins.
struct MediaRecord {
    // Empty when the document names no medium; readInputDevice compares and stores the empty text
    // like any other.
    std::string medium;
    // The zero start values stand for whatever the document leaves out, and the first generation
    // keeps them for thickness and pages because its documents carry neither.
    Length thickness{0.0, 0.0};
    Length width{0.0, 0.0};
    Length length{0.0, 0.0};
    int32_t pages = 0;
};

// Absent and empty text become the same here, so nothing behind this call can tell an element that
// was left out from one that was sent empty.
std::string textOf(const std::string* text) {
    return text != nullptr ? *text : std::string();
}

// The texts joined with ",", or "" for no collection.
template <class Collection>
std::string joinedMedia(const Collection* collection) {
    // The joined form is what the outbin parameters store and what mediaListsDiffer takes apart
    // again. Two ids A and B give "A,B"; a null collection and an empty one both give "", and no
    // separator is written before the first id.
    std::string out;
    if (collection != nullptr) {
        for (size_t i = 0; i < collection->MediaTypeID.size(); ++i) {
            out += (i == 0 ? "" : ",") + collection->MediaTypeID[i];
        }
    }
    return out;
}

// The inverse of joinedMedia, used to compare lists by their names instead of by their text. "A,B"
// gives two names, and a separator with nothing behind it gives an empty name, so "A," yields "A"
// and "".
std::vector<std::string> splitMedia(const std::string& text) {
    std::vector<std::string> names;
    if (text.empty()) {
        // Without this return the loop would turn "" into one empty name, and a list without media
        // would count as having one entry.
        return names;
    }
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return names;
        }
        // After a trailing comma start equals the length of the text, which find and substr both
        // accept; the last round then adds an empty name and ends.
        start = comma + 1;
    }
}

// The union of the bits of every flag of a status list, each converted by
// the generation; none for no list.
template <size_t N, class Status, class Generation>
OptionalBitset<N> flagsOf(const Status* status, const Generation& generation,
                          OptionalBitset<N> (Generation::*convert)(const std::string&) const) {
    // Only the bits member is merged, so whatever else the set carries stays as construction from
    // 0 left it. Flags converting to 2 and 16 give 18, and a repeated flag changes nothing. A null
    // list and an empty list give the same result, so the status comparisons do not see that
    // difference.
    OptionalBitset<N> bits(0);
    if (status != nullptr) {
        for (const std::string& flag : status->StatusFlag) {
            bits.bits |= (generation.*convert)(flag).bits;
        }
    }
    return bits;
}

// Holds a snapshot just long enough to copy the status out, and gives it back before returning.
// readOutputDeviceSnapshot calls it on both sides of a write, because the outbin snapshot is
// changed in place and the old status would otherwise be gone.
OutbinStatusSet outbinStatusOf(Tolvane::OutbinImpl* outbin) {
    PropertyMap unused;
    Tolvane::OutbinImpl::OutbinSnapshotImpl* snapshot = outbin->acquireSnapshot();
    const OutbinStatusSet status = snapshot->getStatus(unused);
    outbin->deleteSnapshot(snapshot);
    return status;
}

// One kind of input device of a drawer: its entries and their type.
template <class Device>
using InputKind = std::pair<const std::vector<Device>*, IMediaSystemTypes::InputType>;

// One output device of the collection and the type its element name gives.
template <class Device>
using OutputEntry = std::pair<const Device*, IMediaSystemTypes::OutputDeviceType>;

// The union selectors of a generation's output-device choice, in the order
// of the union's members (Basket, Stacker, Folder, TakeUpReel,
// GenericAccessory).
using OutputSelectors = std::array<int, 5>;

// The output devices of every kind, in document order, each with the type its
// element name gives; a choice without a device is left out.
template <class Device, class Collection>
std::vector<OutputEntry<Device>> outputEntries(const Collection& devices, const OutputSelectors& selectors) {
    using Types = IMediaSystemTypes;
    // The pairs point into the document tree and own nothing, so they are valid just as long as
    // the tree that the collection belongs to.
    std::vector<OutputEntry<Device>> entries;
    // The size alone is not trusted to mean there is an array: a positive size with a null entry
    // pointer ends the loop before the first access.
    for (int i = 0; i < devices.__size && devices.__entry != nullptr; ++i) {
        const auto& choice = devices.__entry[i];
        // Starting with a null device means that a selector matching none of the five falls
        // through the chain and is dropped by the null test below; the bin type is just a filler
        // until then.
        OutputEntry<Device> entry{nullptr, Types::OutputDeviceTypeBin};
        // The selector has to be tested before a member of kind is touched, since the members
        // share their storage and just the one named by __union holds a pointer that may be read.
        // Index 0 belongs to Basket and the rest follow in the order stated at OutputSelectors; a
        // swapped pair there would read the wrong member.
        if (choice.__union == selectors[0]) {
            entry = {choice.kind.Basket, Types::OutputDeviceTypeBin};
        } else if (choice.__union == selectors[1]) {
            entry = {choice.kind.Stacker, Types::OutputDeviceTypeStacker};
        } else if (choice.__union == selectors[2]) {
            entry = {choice.kind.Folder, Types::OutputDeviceTypeFolder};
        } else if (choice.__union == selectors[3]) {
            entry = {choice.kind.TakeUpReel, Types::OutputDeviceTypeTakeUpReel};
        } else if (choice.__union == selectors[4]) {
            entry = {choice.kind.GenericAccessory, Types::OutputDeviceTypeGenericAccessory};
        }
        // This also catches a choice whose selector matches but whose pointer is null, which lets
        // readMediaSystem dereference the entries without a test of its own.
        if (entry.first != nullptr) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// ---- the second generation ----

// Open lists, looked up without a message. Devices carry user-reported
// statuses, loaded media their thickness and pages, input devices the ids
// of their compatible output devices, folding styles an id; there are
// cutting devices.
class MediaGeneration20 {
public:
    // Tested with if constexpr in the shared steps. Inside those templates the branch not taken is
    // not instantiated, which is what lets them name elements such as Thickness or
    // UserReportedStatus that the other generation's documents do not have.
    static constexpr bool kSecondGeneration = true;
    // A device without a medium is empty when it says no media or not active.
    static constexpr uint64_t kEmptyBits = kNoMediaBit | kNotActiveBit;
    // Folders are output devices of their own type.
    using OutputDevice = soap20::qmows2ns__OutputDevice;

    // Keeps both arguments by reference, so neither may be a temporary that ends before the object
    // does.
    MediaGeneration20(qmowsRetrieval& retrieval, const std::string& printer)
        : m_retrieval(retrieval), m_printer(printer) {}

    // The reader that error lines name.
    static const char* context() { return "qmowsRetrieval::updateMediaSystem_20"; }

    // Asked from the session at each use instead of being kept, so a conversion works with the
    // context the session holds at that moment.
    struct soap* soap() const {
        return m_retrieval.session().getTreeContext();
    }

    static std::array<InputKind<soap20::qmows2ns__InputDevice>, 3> inputKinds(
        const soap20::qmows2ns__InputDeviceCollection& devices) {
        // Pairs each list with the type its element name stands for, because a device reaches
        // addInputDevice without that name. The pairs hold addresses of the lists inside devices,
        // which must outlive the result. Rolls are handled first, then sheets, then multi-sheet
        // trays.
        return {{{&devices.Roll, IMediaSystemTypes::InputTypeRoll},
                 {&devices.Sheet, IMediaSystemTypes::InputTypeSheet},
                 {&devices.Multi_sheet_tray, IMediaSystemTypes::InputTypeMultiSheetTray}}};
    }
    static std::vector<OutputEntry<OutputDevice>> outputDevices(
        const soap20::qmows2ns__OutputDeviceCollection& devices) {
        // These five constants are positional: outputEntries ties index 0 to Basket, 1 to Stacker,
        // 2 to Folder, 3 to TakeUpReel and 4 to GenericAccessory.
        return outputEntries<OutputDevice>(devices,
                                           {SOAP_UNION_soap20_qmows2ns__OutputDeviceKind_Basket,
                                            SOAP_UNION_soap20_qmows2ns__OutputDeviceKind_Stacker,
                                            SOAP_UNION_soap20_qmows2ns__OutputDeviceKind_Folder,
                                            SOAP_UNION_soap20_qmows2ns__OutputDeviceKind_TakeUpReel,
                                            SOAP_UNION_soap20_qmows2ns__OutputDeviceKind_GenericAccessory});
    }
    static const std::vector<soap20::qmows2ns__Dimension>& crossFoldLengths(
        const soap20::qmows2ns__DimensionList& list) {
        // The two generations name this list element differently, Dimension here and Length in the
        // first; the accessor keeps that out of readFolderParts.
        return list.Dimension;
    }
    // The Folder list parses into folders; a device filed as a folder but
    // listed under another kind has no folder elements.
    static bool readFolder(qmowsRetrieval& retrieval, const soap20::qmows2ns__OutputDevice& element,
                           Tolvane::OutputDeviceImpl* device,
                           IMediaSystemStatus::IOutputDeviceSnapshot* current, FolderProperties& record,
                           int32_t& remainingTabs) {
        // When the element is not a Folder the cast gives null, readFolder_20 passes null
        // properties on, and readFolderParts asserts, leaves the record untouched and reports no
        // change.
        return retrieval.readFolder_20(dynamic_cast<const soap20::qmows2ns__Folder*>(&element), device,
                                       current, record, remainingTabs);
    }

    // The conversions from here on have the same names and result types as those of
    // MediaGeneration10, and the shared templates rely on that. A conversion a shared step calls
    // has to exist in both classes, unless the call sits in a branch for one generation.
    OptionalEnum<MediaSystemStatus> mediaSystemStatus(const std::string* text) const {
        return m_retrieval.getMediaSystemStatus(text);
    }
    OptionalEnum<IMediaSystemTypes::InputId> inputId(const std::string* text) const {
        return m_retrieval.getInputIdForUI(text);
    }
    OptionalEnum<IMediaSystemTypes::OutputId> outputId(const std::string* text) const {
        return m_retrieval.getOutputIdForUI(text);
    }
    OptionalEnum<IMediaSystemTypes::OutbinId> outbinId(const std::string* text) const {
        return m_retrieval.getOutbinIdForUI(text);
    }
    OptionalEnum<IMediaSystemTypes::InstallationType> installationType(const std::string* text) const {
        return m_retrieval.getInstallationType(text);
    }
    OptionalEnum<IMediaSystemTypes::OutputDeviceType> outputDeviceType(const std::string& text) const {
        return m_retrieval.getOutputDeviceType(text);
    }
    OptionalEnum<ITolvane::Language> locale(const std::string& text) const {
        return m_retrieval.getLocale(text);
    }
    // flagsOf takes the four status conversions as pointers to members, so they must stay const,
    // take the flag as a const string reference and return the set with exactly the width of the
    // model's status.
    OptionalBitset<7> drawerStatus(const std::string& flag) const {
        return m_retrieval.getDrawerStatus(flag);
    }
    OptionalBitset<28> inputDeviceStatus(const std::string& flag) const {
        return m_retrieval.getInputDeviceStatus(flag);
    }
    OptionalBitset<31> outputDeviceStatus(const std::string& flag) const {
        return m_retrieval.getOutputDeviceStatus(flag);
    }
    OptionalBitset<11> outbinStatus(const std::string& flag) const {
        return m_retrieval.getOutbinStatus(flag);
    }
    Length length(const soap20::qmows2ns__Dimension* dimension) const {
        return m_retrieval.getLength(dimension);
    }
    OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> finishingUnitType(const std::string* text) const {
        return m_retrieval.getFinishingUnitType(text);
    }
    OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> foldingStyleConfig(
        const std::string* text) const {
        return qmowsConverter::getFoldingStyleConfig(soap(), text, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> titleBlockPosition(
        const std::string* text) const {
        return m_retrieval.getTitleBlockPosition(text);
    }
    OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> outputFaceUpDown(const std::string* text) const {
        return m_retrieval.getOutputFaceUpDown(text);
    }
    OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> edgeFirst(const std::string* text) const {
        return m_retrieval.getEdgeFirst(text);
    }

private:
    // References, not copies. The entry points below build an object of this class from *this and
    // m_printerAddress for the length of a single call, so both outlive it.
    qmowsRetrieval& m_retrieval;
    const std::string& m_printer;
};

// ---- the first generation ----

template <class E>
using LookUp = int (*)(struct soap*, const char*, E*);

// The model value of an enumerated text; an absent text is unlisted.
template <class E>
auto converted(struct soap* soap, const std::string* text, LookUp<E> lookUp, const std::string& printer) {
    // The lookup passed in fixes E, and SchemaCode<E> in turn picks the fromSchemaToTL overload,
    // so naming the right soap_s2 function is all a conversion has to get right. An absent text
    // skips the lookup and goes in as the unlisted code, which means it takes the same path as a
    // text outside the closed list.
    return qmowsConverter::fromSchemaToTL(text != nullptr ? qmowsConverter::schemaCode(soap, *text, lookUp)
                                                          : SchemaCode<E>{qmowsConverter::kUnlistedCode},
                                          printer);
}

// Closed lists read as text; a value outside one reaches the converter,
// which asserts and gives its fallback. Devices carry no user-reported
// status, loaded media no thickness or pages, folding styles no id; there
// are no cutting devices.
class MediaGeneration10 {
public:
    static constexpr bool kSecondGeneration = false;
    // Only no-media says that a device without a medium is empty.
    static constexpr uint64_t kEmptyBits = kNoMediaBit;
    using OutputDevice = soap10::qmowsns17__OutputDevice;

    MediaGeneration10(qmowsRetrieval& retrieval, const std::string& printer)
        : m_retrieval(retrieval), m_printer(printer) {}

    // The reader that error lines name.
    static const char* context() { return "qmowsRetrieval::updateMediaSystem_10"; }

    struct soap* soap() const {
        return m_retrieval.session().getTreeContext();
    }

    static std::array<InputKind<soap10::qmowsns17__InputDevice>, 2> inputKinds(
        const soap10::qmowsns17__InputDeviceCollection& devices) {
        // Two kinds instead of three. The array's size is part of the result type, but the readers
        // walk it with a range-for and so do not depend on the number.
        return {{{&devices.Roll, IMediaSystemTypes::InputTypeRoll},
                 {&devices.Sheet, IMediaSystemTypes::InputTypeSheet}}};
    }
    static std::vector<OutputEntry<OutputDevice>> outputDevices(
        const soap10::qmowsns17__OutputDeviceCollection& devices) {
        // The same positional order as in the second generation, with this generation's own union
        // constants; mixing the two sets would let a device match the wrong member or none.
        return outputEntries<OutputDevice>(devices,
                                           {SOAP_UNION_soap10_qmowsns17__OutputDeviceKind_Basket,
                                            SOAP_UNION_soap10_qmowsns17__OutputDeviceKind_Stacker,
                                            SOAP_UNION_soap10_qmowsns17__OutputDeviceKind_Folder,
                                            SOAP_UNION_soap10_qmowsns17__OutputDeviceKind_TakeUpReel,
                                            SOAP_UNION_soap10_qmowsns17__OutputDeviceKind_GenericAccessory});
    }
    static const std::vector<soap10::qmowsns15__Dimension>& crossFoldLengths(
        const soap10::qmowsns17__DimensionList& list) {
        // Here the list's elements are called Length; the result is still a list of dimensions
        // that generation.length converts one by one.
        return list.Length;
    }
    static bool readFolder(qmowsRetrieval& retrieval, const soap10::qmowsns17__OutputDevice& element,
                           Tolvane::OutputDeviceImpl* device,
                           IMediaSystemStatus::IOutputDeviceSnapshot* current, FolderProperties& record,
                           int32_t& remainingTabs) {
        // Passes the whole element, because in this generation the folder's properties and status
        // hang on the output device itself and there is no derived folder type to cast to. The
        // call also stores the folder's properties in the device, which the second generation
        // leaves to readOutputDeviceSnapshot.
        return retrieval.readFolderProperties_10(element, device, current, record, remainingTabs);
    }

    OptionalEnum<MediaSystemStatus> mediaSystemStatus(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns17__MediaSystemStatusFlags, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::InputId> inputId(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns15__InputDeviceIdForUI, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::OutputId> outputId(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns15__OutputDeviceIdForUI, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::OutbinId> outbinId(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns17__OutBinIdForUI, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::InstallationType> installationType(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns17__InstallationType, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::OutputDeviceType> outputDeviceType(const std::string& text) const {
        // Taking the address of a reference means the text is present by construction, so an
        // unlisted code can come just from a text the lookup does not know, not from a missing
        // one. The status flags and the locale below work the same way.
        return converted(soap(), &text, soap10::soap_s2qmowsns17__OutputDeviceType, m_printer);
    }
    OptionalEnum<ITolvane::Language> locale(const std::string& text) const {
        return converted(soap(), &text, soap10::soap_s2qmowsns15__LanguageAndCountryType, m_printer);
    }
    OptionalBitset<7> drawerStatus(const std::string& flag) const {
        return converted(soap(), &flag, soap10::soap_s2qmowsns17__DrawerStatusFlags, m_printer);
    }
    OptionalBitset<28> inputDeviceStatus(const std::string& flag) const {
        return converted(soap(), &flag, soap10::soap_s2qmowsns17__InputDeviceStatusFlags, m_printer);
    }
    OptionalBitset<31> outputDeviceStatus(const std::string& flag) const {
        return converted(soap(), &flag, soap10::soap_s2qmowsns17__OutputDeviceStatusFlags, m_printer);
    }
    OptionalBitset<11> outbinStatus(const std::string& flag) const {
        return converted(soap(), &flag, soap10::soap_s2qmowsns17__OutBinStatusFlags, m_printer);
    }
    // A missing dimension is a zero length.
    Length length(const soap10::qmowsns15__Dimension* dimension) const {
        return dimension != nullptr ? qmowsConverter::fromDimensionToMicrons(*dimension, m_printer)
                                    : Length(0.0, 0.0);
    }
    OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> finishingUnitType(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns17__FolderFinishingUnitType, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> foldingStyleConfig(
        const std::string* text) const {
        // An absent setting does not go through converted() here, because there it would count as
        // an unlisted value and set off the converter's assertion. It gets the value for an
        // unknown configuration directly, marked as present.
        return text != nullptr
                   ? converted(soap(), text, soap10::soap_s2qmowsns17__FoldingStyleConfig, m_printer)
                   : OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig>(
                         true, IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH);
    }
    OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> titleBlockPosition(
        const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns17__FoldingStyleTitleBlockPosition, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> outputFaceUpDown(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns17__FaceUpDown, m_printer);
    }
    OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> edgeFirst(const std::string* text) const {
        return converted(soap(), text, soap10::soap_s2qmowsns17__EdgeFirst, m_printer);
    }

private:
    qmowsRetrieval& m_retrieval;
    const std::string& m_printer;
};

}  // namespace

int qmowsRetrieval::updateMediaSystem(const std::string& uri) {
    int type = 0;
    // The tree comes back as an untyped pointer together with a type code set through the second
    // argument. Nothing in the pointer says which generation it is, so the code must be tested
    // before the cast; under the wrong code one generation's object would be read with the other's
    // layout.
    void* root = m_session->getTree(uri, type, "MediaSystem");
    if (root == nullptr) {
        logInDev("Invalid or unknown MediaSystem object", m_printerAddress, 0);
        return ReadFailed;
    }
    if (type == SOAP_TYPE_soap10_qmowsns17__MediaSystem) {
        logInDev("Using _qmowsns17__MediaSystem", m_printerAddress, 0);
        return updateMediaSystem_10(static_cast<const soap10::qmowsns17__MediaSystem*>(root));
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__MediaSystem) {
        logInDev("Using _qmows2ns__MediaSystem", m_printerAddress, 0);
        return updateMediaSystem_20(static_cast<const soap20::qmows2ns__MediaSystem*>(root));
    }
    // A tree of some other type is answered like a missing one, with ReadFailed and without
    // touching the model.
    logInDev("Unexpected MediaSystem object", m_printerAddress, 0);
    return ReadFailed;
}

// ---- the steps both generations share ----

template <class Root, class Generation>
int qmowsRetrieval::readMediaSystem(const Root* root, const Generation& generation) {
    // Works from the outside in: overall state, settings, drawers, output devices, then cutting
    // devices. A missing part is logged and the rest is still read, but without a GlobalStatus
    // nothing is. That case is asserted and still answered with ReadOk, so the result alone does
    // not prove that the model was filled.
    if (root == nullptr || root->GlobalStatus == nullptr) {
        assertion(__LINE__, "Error: WS didn't return a Media System object!");
        return ReadOk;
    }
    // The overall state is a single text, unlike the flag lists of drawers and devices, so it is
    // converted directly instead of through flagsOf.
    const OptionalEnum<MediaSystemStatus> status =
        generation.mediaSystemStatus(root->GlobalStatus->StatusFlag);
    // Stored before the test below, so that the model shows the not-ready state even though the
    // read stops there.
    m_mediaSystemSetter->setMediaSystemStatus(status);
    if (status.value == MediaSystemStatusNotInitialized || status.value == MediaSystemStatusInitializing) {
        logInDev("Warning: media system not fully initialized!", m_printerAddress, 2);
        return kNotInitialised;
    }
    if (root->Settings == nullptr) {
        // An absent CutterEnabled inside existing settings is passed over without a line, and the
        // setter is not called, so the cutter setting held from an earlier read stays.
        logOutDev("Error: no global media system settings", m_printerAddress, 3);
    } else if (root->Settings->CutterEnabled != nullptr) {
        m_mediaSystemSetter->setCutterEnabled(readBooleanText(root->Settings->CutterEnabled, false,
                                                              generation.context(), "Settings/CutterEnabled",
                                                              m_printerAddress));
    }
    if (root->DrawerCollection == nullptr) {
        logInDev("Warning: no drawer in printer set", m_printerAddress, 2);
    } else {
        // admit() is asked once before each drawer, and its first refusal ends the drawers but not
        // the read: output devices and cutting devices still follow.
        Tolvane::ListCap drawers("drawers", m_printerAddress);
        for (const auto& drawer : root->DrawerCollection->Drawer) {
            if (!drawers.admit()) {
                break;
            }
            readDrawer(drawer, generation);
        }
    }
    if (root->OutputDeviceCollection == nullptr) {
        logOutDev("Error: no output device in printer set", m_printerAddress, 3);
    } else {
        using Type = IMediaSystemTypes::OutputDeviceType;
        // The type comes from the element's name in the document, not from a text in it, so it is
        // passed on as present. It matters just for a device that is new; a known one keeps the
        // type it was added with.
        for (const auto& entry : Generation::outputDevices(*root->OutputDeviceCollection)) {
            readOutputDevice(*entry.first, OptionalEnum<Type>(true, entry.second), generation);
        }
    }
    // Only the second generation has cutting devices.
    if constexpr (Generation::kSecondGeneration) {
        if (root->CuttingDeviceCollection != nullptr) {
            for (const soap20::qmows2ns__CuttingDevice& device :
                 root->CuttingDeviceCollection->CuttingDevice) {
                addCuttingDevice_20(device);
            }
        }
    }
    return ReadOk;
}

// ---- drawers and input devices ----

template <class Drawer, class Generation>
void qmowsRetrieval::readDrawer(const Drawer& element, const Generation& generation) {
    // An Id that is no number is no key either: the drawer is left out.
    int32_t key = 0;
    // The short-circuit keeps the null Id from being dereferenced. The Id goes through the parser
    // directly instead of readIntegerText, because a fallback number would be a usable key and
    // could match another drawer.
    if (element.Id == nullptr || !parseStreamValue(*element.Id, key)) {
        assertion(__LINE__, "Error: drawer without Id in media system!");
        return;
    }
    // The key is parsed as signed and used as unsigned. A negative Id wraps, so -1 becomes
    // 4294967295; since the same text wraps to the same key in each read, the drawer is still
    // found again.
    const uint32_t id = static_cast<uint32_t>(key);
    Tolvane::DrawerImpl* drawer = m_inputDeviceSetter->getDrawer(id);
    // A known drawer gets just its status and its input devices refreshed. Its position and name
    // are taken from the document once, when it is added.
    if (drawer != nullptr) {
        readDrawerSnapshot(element, drawer, true, generation);
        return;
    }
    // The fallback is 0, so a missing or unreadable position does not keep the drawer out of the
    // model, unlike its Id.
    const uint32_t position = static_cast<uint32_t>(readIntegerText<int32_t>(
        element.Position, 0, generation.context(), "Drawer/Position", m_printerAddress));
    drawer = m_inputDeviceSetter->addDrawer(id, position, textOf(element.Name));
    if (drawer == nullptr) {
        return;
    }
    if (element.InputDeviceCollection != nullptr) {
        // The input devices are added here, before the drawer's own snapshot, because
        // readDrawerSnapshot leaves them alone for a new drawer. Passing known as false below
        // therefore relies on this loop having run.
        for (const auto& kind : Generation::inputKinds(*element.InputDeviceCollection)) {
            for (const auto& device : *kind.first) {
                addInputDevice(drawer, device, {true, kind.second}, generation);
            }
        }
    }
    dumpDrawer(drawer, m_printerAddress);
    readDrawerSnapshot(element, drawer, false, generation);
    // The closing brace comes after the drawer's dump and its snapshot's dump so that both fall
    // inside the block in the log. The early returns above come before the dump and so leave no
    // stray brace.
    logInDev("}", m_printerAddress, 0);
}

// Finds or adds one input device by its UI id. The lookup asks the setter for the id alone,
// without the drawer, so a device already held is refreshed where it is; the drawer, the type and
// the printing id given here are used just for a new one. New devices are read with known false,
// which keeps their subscribers from being notified during the add.
template <class Device, class Generation>
void qmowsRetrieval::addInputDevice(Tolvane::DrawerImpl* drawer, const Device& element,
                                    OptionalEnum<IMediaSystemTypes::InputType> type,
                                    const Generation& generation) {
    const OptionalEnum<IMediaSystemTypes::InputId> id = generation.inputId(element.IdForUI);
    Tolvane::InputDeviceImpl* device = m_inputDeviceSetter->getInputDevice(id);
    if (device != nullptr) {
        readInputDevice(element, device, true, generation);
        return;
    }
    device =
        m_inputDeviceSetter->addInputDevice(id, textOf(element.IdForPrinting), type,
                                            generation.installationType(element.InstallationType), drawer);
    if (device == nullptr) {
        return;
    }
    dumpInputDevice(device, m_printerAddress);
    readInputDevice(element, device, false, generation);
    logInDev("}", m_printerAddress, 0);
}

// Compares the document's status with the one held and writes a snapshot just when they differ.
// For a known drawer it then refreshes the input devices and at last notifies the drawer's
// subscribers; for a new one it stops after the snapshot, since readDrawer has already read the
// devices.
template <class Drawer, class Generation>
void qmowsRetrieval::readDrawerSnapshot(const Drawer& element, Tolvane::DrawerImpl* drawer, bool known,
                                        const Generation& generation) {
    const OptionalBitset<7> status = flagsOf(element.Status, generation, &Generation::drawerStatus);
    // Stays true when the drawer has no snapshot yet, so the first status is written whatever its
    // value, even when no flag is set.
    bool changed = true;
    if (IMediaSystemStatus::IDrawerSnapshot* current = drawer->getSnapshot()) {
        // The comparison has to be finished before the snapshot is given back on the next line;
        // just its result is kept.
        changed = current->getStatus() != status;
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
        for (const auto& kind : Generation::inputKinds(*element.InputDeviceCollection)) {
            for (const auto& entry : *kind.first) {
                Tolvane::InputDeviceImpl* device =
                    m_inputDeviceSetter->getInputDevice(generation.inputId(entry.IdForUI));
                // A device of a known drawer that the model does not hold is passed over, not
                // added: adding happens in addInputDevice, which this path does not use.
                if (device != nullptr) {
                    readInputDevice(entry, device, true, generation);
                }
            }
        }
    }
    // Comes after the devices have been refreshed, so a subscriber that looks at them from the
    // notification finds the new values. It depends on the drawer's own status alone; a changed
    // device notifies its own subscribers.
    if (changed) {
        drawer->notifySubscribers();
    }
}

// Brings one input device up to date in three stages. Margins and width limits go straight into
// the device. Status, outputs and loaded medium are gathered into locals and compared with the
// current snapshot. Just when something differs is a snapshot taken and filled, and subscribers
// are told if the device was known. Missing elements are asserted or logged without ending the
// read.
template <class Device, class Generation>
void qmowsRetrieval::readInputDevice(const Device& element, Tolvane::InputDeviceImpl* device, bool known,
                                     const Generation& generation) {
    if (element.Attributes == nullptr) {
        assertion(__LINE__, "Error: attributes not set in new input device!");
    } else {
        const auto* margins = element.Attributes->Margins;
        // Margins are taken as a set of four: if one is missing, none is passed on and the device
        // keeps what it has. The width limits below are treated the same way as a pair.
        if (margins != nullptr && margins->Top != nullptr && margins->Left != nullptr &&
            margins->Bottom != nullptr && margins->Right != nullptr) {
            device->setPaperMargins(generation.length(margins->Top), generation.length(margins->Left),
                                    generation.length(margins->Bottom), generation.length(margins->Right));
        } else {
            logInDev("Warning: attribute Margins not set in new input device", m_printerAddress, 2);
        }
        const auto* limits = element.Attributes->WidthLimits;
        if (limits != nullptr && limits->Max != nullptr && limits->Min != nullptr) {
            // The maximum goes first. Both arguments are lengths, so a swap would compile without
            // a word.
            device->setPaperLimits(generation.length(limits->Max), generation.length(limits->Min));
        } else {
            logInDev("Warning: attribute WidthLimits not set in new input device", m_printerAddress, 2);
        }
    }

    // This reference serves the comparisons down to the change test and is given back there once,
    // before the one for writing is taken. A return added in between would have to give it back
    // too.
    Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl* current = device->addSnapshotReferences(1);
    bool changed = false;

    OptionalBitset<28> status = flagsOf(element.Status, generation, &Generation::inputDeviceStatus);

    Tolvane::InputDeviceImpl::OutputTypeList outputs;
    if (element.CompatibleOutputTypes != nullptr) {
        for (const std::string& text : element.CompatibleOutputTypes->OutputType) {
            outputs.push_back(generation.outputDeviceType(text));
        }
        if (current != nullptr) {
            // A plain assignment is enough because this is the first comparison; the later ones
            // combine with what is already in changed.
            changed = current->getSupportedOutput() != outputs;
        }
    } else {
        assertion(__LINE__, "Error: compatible outputs not set in input device!");
    }

    const auto* media = element.LoadedMediaCollection;
    // The first entry decides whether the device counts as loaded: no list, no entries, or a first
    // entry without a medium id or with an empty one all mean no media.
    const bool noMedia = media == nullptr || media->LoadedMedia.empty() ||
                         media->LoadedMedia.front().MediaTypeID == nullptr ||
                         media->LoadedMedia.front().MediaTypeID->empty();
    // A device without a medium is believed when its status says so. In the second generation not
    // active is enough: 64 & 66 is 64. In the first the same status fails, 64 & 2 being 0. On
    // failure the status is replaced, not extended, leaving 16 alone. This happens before the
    // comparison, so reading the same document again finds the same 16 and reports no change.
    if (noMedia && (status.bits & Generation::kEmptyBits) == 0) {
        assertion(__LINE__, "Error: no loaded media provided for non empty input device!");
        status = OptionalBitset<28>(kInitializingBit);
    }

    MediaRecord record;
    if (media != nullptr) {
        for (const auto& entry : media->LoadedMedia) {
            record.medium = textOf(entry.MediaTypeID);
            // Only the second generation tells a medium's thickness and pages.
            if constexpr (Generation::kSecondGeneration) {
                if (entry.Thickness != nullptr) {
                    record.thickness = generation.length(entry.Thickness);
                }
                if (entry.LoadedPages != nullptr) {
                    record.pages = readIntegerText<int32_t>(entry.LoadedPages, 0, generation.context(),
                                                            "LoadedMedia/LoadedPages", m_printerAddress);
                }
            }
            // Width and remaining length are converted without a null test here because the
            // conversions take a pointer; the first generation's gives a zero length for a missing
            // one.
            record.width = generation.length(entry.Width);
            record.length = generation.length(entry.RemainingLength);
        }
        if (current != nullptr) {
            IMediaSystemStatus::IMediaSupplySnapshot* supply = current->getMediaSupplySnapshot();
            // A snapshot without a media supply has nothing to compare with, so it counts as
            // changed and the gathered record is offered for writing.
            if (supply == nullptr) {
                changed = true;
            } else {
                changed = changed || supply->getMedium() != record.medium ||
                          supply->getWidth() != record.width || supply->getLength() != record.length;
                if constexpr (Generation::kSecondGeneration) {
                    changed = changed || supply->getThickness() != record.thickness ||
                              supply->getPages() != record.pages;
                }
                // The supply was obtained through current and is returned through it, which has to
                // happen before current itself is released.
                current->deleteMediaSupplySnapshot(supply);
            }
        }
    } else {
        assertion(__LINE__, "Error: loaded media not set in input device!");
    }

    // Only the second generation's input devices tell their user-reported
    // status and the ids of their compatible output devices.
    [[maybe_unused]] OptionalEnum<InputDeviceUserReportedStatus> reported;
    if constexpr (Generation::kSecondGeneration) {
        // An absent text goes to the converter as an empty one, so the converter decides what a
        // missing user-reported status means.
        reported = qmowsConverter::getInputDeviceUserReportedStatus(textOf(element.UserReportedStatus),
                                                                    m_printerAddress);
    }
    if (current != nullptr) {
        PropertyMap unused;
        // By now the status may be the initialising substitute from above, and it is that value
        // which is compared and later stored.
        changed = changed || current->getStatus(unused) != status;
        if constexpr (Generation::kSecondGeneration) {
            changed = changed || current->getReportedStatus() != reported;
        }
    }

    [[maybe_unused]] std::vector<std::string> ids;
    if constexpr (Generation::kSecondGeneration) {
        if (element.CompatibleOutputIdForPrinting != nullptr) {
            ids = element.CompatibleOutputIdForPrinting->IdForPrinting;
        }
        // Skipped when a change is already known, which saves copying the held ids. Equal sizes
        // with each new id found among the held ones count as the same, so order has no effect:
        // held 1, 2 against new 2, 1 is no change.
        if (current != nullptr && !changed) {
            const std::vector<std::string> held = current->getCompatibleOutputDevicesId();
            changed = held.size() != ids.size() ||
                      std::any_of(ids.begin(), ids.end(), [&held](const std::string& id) {
                          return std::find(held.begin(), held.end(), id) == held.end();
                      });
        }
    }

    // Releases the comparison's reference on both outcomes, before the early return. Without a
    // current snapshot there was nothing to compare, so the values are written.
    if (current != nullptr) {
        device->deleteSnapshot(current);
    } else {
        changed = true;
    }
    if (!changed) {
        return;
    }
    // A second reference, taken for writing. A null result ends the read without a notification,
    // and there is nothing to give back in that case.
    Tolvane::InputDeviceImpl::InputDeviceSnapshotImpl* snapshot = device->addSnapshotReferences(1);
    if (snapshot == nullptr) {
        return;
    }
    // The local list is swapped in, so outputs may no longer hold the document's values afterwards
    // and must not be read below this line.
    snapshot->swapSupportedOutput(outputs);
    Tolvane::InputDeviceImpl::MediaSupplySnapshotImpl* supply = snapshot->getMediaSupplySnapshotForUpdate();
    if (supply != nullptr) {
        supply->setMedium(record.medium);
        supply->setWidth(record.width);
        supply->setLength(record.length);
        if constexpr (Generation::kSecondGeneration) {
            supply->setThickness(record.thickness);
            supply->setPages(record.pages);
        }
    }
    if constexpr (Generation::kSecondGeneration) {
        snapshot->setReportedStatus(reported);
    }
    snapshot->setStatus(status);
    if constexpr (Generation::kSecondGeneration) {
        snapshot->setCompatibleOutputDevicesId(ids);
    }
    dumpInputDeviceSnapshot(snapshot, known, m_printerAddress);
    // Notifies after all fields are set and before the snapshot is given back. A new device stays
    // silent here because it is still being added.
    if (known) {
        device->notifySubscribers();
    }
    device->deleteSnapshot(snapshot);
}

// ---- output devices and outbins ----

template <class Device, class Generation>
void qmowsRetrieval::readOutputDevice(const Device& element,
                                      OptionalEnum<IMediaSystemTypes::OutputDeviceType> type,
                                      const Generation& generation) {
    // Devices are recognised by their UI id alone. A known one is refreshed and its type, printing
    // id and installation type are left as they were when it was added.
    const OptionalEnum<IMediaSystemTypes::OutputId> id = generation.outputId(element.IdForUI);
    Tolvane::OutputDeviceImpl* device = m_outputDeviceSetter->getOutputDevice(id);
    if (device != nullptr) {
        readOutputDeviceSnapshot(element, device, true, generation);
        return;
    }
    device = m_outputDeviceSetter->addOutputDevice(id, textOf(element.IdForPrinting), type,
                                                   generation.installationType(element.InstallationType));
    if (device == nullptr) {
        return;
    }
    dumpOutputDevice(device, m_printerAddress);
    readOutputDeviceSnapshot(element, device, false, generation);
    // Closes the log block after the snapshot's lines, and is reached just when the device was
    // added and dumped.
    logOutDev("}", m_printerAddress, 0);
}

// Order matters here: identification first, then the outbins themselves, a folder's properties,
// the outbins' statuses, and last the device's own snapshot. Later steps use what earlier ones set
// up, since the status pass looks up outbins that the first pass added and the final write picks
// up their new snapshots. Just the last step depends on whether anything changed.
template <class Device, class Generation>
void qmowsRetrieval::readOutputDeviceSnapshot(const Device& element, Tolvane::OutputDeviceImpl* device,
                                              bool known, const Generation& generation) {
    if (const auto* identification = element.Identification) {
        // The device hands out its identification through the interface; the cast to the
        // implementation is needed to reach the calls that write to it.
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
            held->addSupportedLocale(generation.locale(locale));
        }
    }
    // Worked out once for the device and handed to each outbin as the list to use when the outbin
    // has none of its own.
    const std::string deviceMedia = joinedMedia(element.RestrictedCompatibleMediaCollection);

    bool changed = false;
    if (element.OutBins == nullptr) {
        logOutDev("Error: outbins not set in output device!", m_printerAddress, 3);
    } else {
        for (const auto& outbin : element.OutBins->OutBin) {
            // The call stands left of || on purpose. The other way round, the first changed outbin
            // would keep the remaining ones from being added or having their parameters read.
            changed = readOutbin(device, outbin, deviceMedia, generation) || changed;
        }
    }

    // Holds the device's state for the comparisons below, and for the folder reader, which
    // compares the remaining tabs with it. It is released once, at the change test.
    Tolvane::OutputDeviceImpl::OutputDeviceSnapshotImpl* current = device->acquireSnapshot(1);
    // Decided by the type the device holds, which for a known device is the one it was added with,
    // and not by the element's name in this document.
    const bool folder = device->getType().value == IMediaSystemTypes::OutputDeviceTypeFolder;
    FolderProperties folderProperties;
    int32_t remainingTabs = 0;
    if (folder) {
        // Again the call comes first, so that the folder's properties are read even when an outbin
        // has already reported a change; otherwise an empty record would be stored below.
        changed = Generation::readFolder(*this, element, device, current, folderProperties, remainingTabs) ||
                  changed;
    }
    dumpOutputDeviceInstalledInfo(device, m_printerAddress);

    // The outbin snapshots are written in place: their statuses before the
    // write are what tells a change.
    bool outbinStatusChanged = false;
    if (element.OutBins != nullptr) {
        for (const auto& entry : element.OutBins->OutBin) {
            Tolvane::OutbinImpl* outbin = device->getOutbin(generation.outbinId(entry.IdForUI));
            // readOutbin adds or finds each outbin in the loop above, so a miss here means that it
            // failed for this one. The outbin is skipped and the others are still read.
            if (outbin == nullptr) {
                assertion(__LINE__, "Error: unexpected outbin in output device!");
                continue;
            }
            const OutbinStatusSet before = outbinStatusOf(outbin);
            readOutbinSnapshot(entry, outbin, generation);
            // Here the flag may come first: once it is true just the second look at the status is
            // saved, since the write has already taken place in the line before.
            outbinStatusChanged = outbinStatusChanged || outbinStatusOf(outbin) != before;
        }
    }

    const OptionalBitset<31> status = flagsOf(element.Status, generation, &Generation::outputDeviceStatus);
    // Only the second generation's output devices tell their user-reported
    // status and severity.
    [[maybe_unused]] OptionalEnum<OutputDeviceUserReportedStatus> reported;
    [[maybe_unused]] Tolvane::OutputDeviceImpl::Severity severity;
    if constexpr (Generation::kSecondGeneration) {
        reported = qmowsConverter::getOutputDeviceUserReportedStatus(
            generation.soap(), element.UserReportedStatus, m_printerAddress);
        severity = getSeverityUserReportedStatus(generation.soap(), textOf(element.UserReportedSeverity),
                                                 m_printerAddress);
    }
    // Once an outbin's parameters or the folder have changed the snapshot is written anyway, so
    // the remaining comparisons are left out.
    if (current != nullptr && !changed) {
        PropertyMap unused;
        changed = current->getStatus(unused) != status || outbinStatusChanged ||
                  !current->isOutbinStatusUnchanged();
        if constexpr (Generation::kSecondGeneration) {
            changed = changed || current->getUserReportedStatus() != reported ||
                      current->getSeverityUserReportedStatus() != severity;
        }
    }
    // Gives the reference back before the early return. A device without a snapshot counts as
    // changed, so its first state is written.
    if (current != nullptr) {
        device->deleteSnapshot(current);
    } else {
        changed = true;
    }
    if (!changed) {
        return;
    }
    // The values go into a snapshot acquired for writing, after the one used for comparing has
    // been released.
    Tolvane::OutputDeviceImpl::OutputDeviceSnapshotImpl* snapshot = device->acquireSnapshot(1);
    snapshot->setStatus(status);
    if constexpr (Generation::kSecondGeneration) {
        snapshot->setUserReportedStatus(reported);
        snapshot->setSeverityUserReportedStatus(severity);
    }
    // Dynamic properties take no part in the comparison above. They are stored along with some
    // other change, and a difference in them alone leaves through the return before this point.
    if (element.DynamicProperties != nullptr) {
        snapshot->setDynamicProperties(
            qmowsConverter::fromSchemaToTL(generation.soap(), *element.DynamicProperties, m_printerAddress));
    }
    // Has to follow the loop that writes the outbins' statuses, so that the device's snapshot
    // takes up the new ones.
    snapshot->refreshOutbinSnapshots();
    // Uses the same test as the read above, so these are values that were read for a folder. The
    // first generation has stored the properties once already in readFolderProperties_10.
    if (folder) {
        snapshot->setRemainingTabs(remainingTabs);
        device->setFolderProperties(folderProperties);
    }
    dumpOutputDeviceSnapshot(snapshot, known, m_printerAddress);
    // Comes after the folder's properties are stored, so a subscriber sees the device and its
    // folding styles from the same document.
    if (known) {
        device->notifySubscribers();
    }
    device->deleteSnapshot(snapshot);
}

// Adds or finds the outbin, sets its working parameters and static properties, and tells whether
// its list of compatible media differs from the one held. Other differences, such as new width
// limits or another capacity, are stored but do not count as a change in the result.
template <class Outbin, class Generation>
bool qmowsRetrieval::readOutbin(Tolvane::OutputDeviceImpl* device, const Outbin& element,
                                const std::string& deviceMedia, const Generation& generation) {
    const OptionalEnum<IMediaSystemTypes::OutbinId> id = generation.outbinId(element.IdForUI);
    // The add is tried first and a null result is followed by a lookup, so an outbin the device
    // already has is found and updated. This is the other way round from drawers and devices,
    // which are looked up before they are added.
    Tolvane::OutbinImpl* outbin = device->addOutbin(textOf(element.IdForPrinting), id,
                                                    generation.installationType(element.InstallationType));
    if (outbin == nullptr) {
        outbin = device->getOutbin(id);
    }
    if (outbin == nullptr) {
        TLAssert(__LINE__, kUnit, "0");
        return false;
    }
    auto* parameters =
        static_cast<Tolvane::OutbinImpl::OutbinWorkingParametersImpl*>(outbin->getWorkingParameters());
    // Copied before setWorkingParameters replaces it; read afterwards it would equal the new list
    // and no change would be seen.
    const std::string oldMedia = parameters->getRestrictedCompatibleMedia();
    std::string newMedia;
    if (const auto* working = element.WorkingParameters) {
        // A generic lambda, because the range types differ between the generations and need not be
        // named. A missing range leaves present false and the two lengths at their defaults, so an
        // absent limit can be told from one of zero.
        auto limits = [&generation](const auto* range) {
            Tolvane::OutbinImpl::OutbinWorkingParametersImpl::Limits out;
            out.present = range != nullptr;
            if (range != nullptr) {
                out.min = generation.length(range->Min);
                out.max = generation.length(range->Max);
            }
            return out;
        };
        // The outbin's own list replaces the device's and is not merged with it. An existing but
        // empty list counts as its own, giving "" even when the device names media; just an absent
        // one falls back.
        newMedia = element.RestrictedCompatibleMediaCollection != nullptr
                       ? joinedMedia(element.RestrictedCompatibleMediaCollection)
                       : deviceMedia;
        parameters->setWorkingParameters(
            limits(working->PaperWidthLimits), limits(working->PaperLengthLimits),
            readBooleanText(working->CollectsFacingUp, false, generation.context(),
                            "WorkingParameters/CollectsFacingUp", m_printerAddress),
            readBooleanText(working->SupportsManualMode, false, generation.context(),
                            "WorkingParameters/SupportsManualMode", m_printerAddress),
            readIntegerText<int32_t>(working->CapacityInSheets, 0, generation.context(),
                                     "WorkingParameters/CapacityInSheets", m_printerAddress),
            newMedia);
    }
    if (element.StaticProperties != nullptr) {
        outbin->setStaticProperties(
            qmowsConverter::fromSchemaToTL(generation.soap(), *element.StaticProperties, m_printerAddress));
    }
    // Compared by names, so the same media in another order, "A,B" against "B,A", is no change.
    return mediaListsDiffer(newMedia, oldMedia);
}

// Writes status and dynamic properties straight into the outbin's snapshot, without comparing and
// without notifying. Whoever needs to know about a change has to take the status before the call,
// as readOutputDeviceSnapshot does.
template <class Outbin, class Generation>
void qmowsRetrieval::readOutbinSnapshot(const Outbin& element, Tolvane::OutbinImpl* outbin,
                                        const Generation& generation) {
    const OutbinStatusSet status = flagsOf(element.Status, generation, &Generation::outbinStatus);
    Tolvane::OutbinImpl::OutbinSnapshotImpl* snapshot = outbin->acquireSnapshot();
    snapshot->setStatus(status);
    if (element.DynamicProperties != nullptr) {
        snapshot->setDynamicProperties(
            qmowsConverter::fromSchemaToTL(generation.soap(), *element.DynamicProperties, m_printerAddress));
    }
    outbin->deleteSnapshot(snapshot);
}

// Compares the counts first, then looks for each name of the first list in the second. "A" against
// "A,B" differs by count, "A,C" against "A,B" by name, and two empty lists are equal because both
// split into no names.
bool qmowsRetrieval::mediaListsDiffer(const std::string& first, const std::string& second) {
    const std::vector<std::string> a = splitMedia(first);
    const std::vector<std::string> b = splitMedia(second);
    return a.size() != b.size() || std::any_of(a.begin(), a.end(), [&b](const std::string& name) {
               return std::find(b.begin(), b.end(), name) == b.end();
           });
}

// ---- folders ----

template <class Properties, class Status, class Generation>
bool qmowsRetrieval::readFolderParts(const Properties* properties, const Status* folderStatus,
                                     Tolvane::OutputDeviceImpl* device,
                                     IMediaSystemStatus::IOutputDeviceSnapshot* current,
                                     FolderProperties& record, int32_t& remainingTabs,
                                     const Generation& generation) {
    // Returns before the record, the tabs or the styles are touched, so the caller keeps its start
    // values and the folder alone does not cause a write.
    if (properties == nullptr) {
        assertion(__LINE__, "Error: folder properties not set in folder device!");
        return false;
    }
    const auto* limits = properties->PhysicalLimits;
    if (limits == nullptr) {
        assertion(__LINE__, "Error: physical limits not present in folder device!");
    } else if (limits->MinPacketWidth == nullptr || limits->MaxPacketWidth == nullptr ||
               limits->MinCrossFoldLength == nullptr || limits->MaxCrossFoldLength == nullptr ||
               limits->MaxMarginWidth == nullptr) {
        assertion(__LINE__, "Error: missing some physical limits in folder device!");
    } else {
        record.minPacketWidth = generation.length(limits->MinPacketWidth);
        record.maxPacketWidth = generation.length(limits->MaxPacketWidth);
        record.minCrossFoldLength = generation.length(limits->MinCrossFoldLength);
        record.maxCrossFoldLength = generation.length(limits->MaxCrossFoldLength);
        record.maxMarginWidth = generation.length(limits->MaxMarginWidth);
        // Read with 64 bits because the model's field is unsigned: 3000000000 fits a uint32_t but
        // not an int32_t and would fail a 32-bit signed read. The cast then narrows it.
        record.minInterPageTimeInMs = static_cast<uint32_t>(
            readIntegerText<int64_t>(limits->MinInterPageTimeInMs, 0, generation.context(),
                                     "PhysicalLimits/MinInterPageTimeInMs", m_printerAddress));
        if (limits->RestrictedCustomCrossFoldLengths != nullptr) {
            for (const auto& length :
                 Generation::crossFoldLengths(*limits->RestrictedCustomCrossFoldLengths)) {
                // The conversion takes a pointer because other dimensions may be absent; the
                // elements of this list exist, so their address is passed.
                record.restrictedCustomCrossFoldLengths.push_back(generation.length(&length));
            }
        }
    }
    if (properties->FinishingUnitCollection == nullptr) {
        assertion(__LINE__, "Error: finishing units collection not present in folder device!");
    } else {
        for (const auto& unit : properties->FinishingUnitCollection->FinishingUnit) {
            // An id that is missing or unreadable becomes 0 and the unit is kept, so its name
            // still reaches the record. The diagnostics below are treated alike.
            record.finishingUnits.push_back(
                FinishingUnit{readIntegerText<int32_t>(unit.Id, 0, generation.context(), "FinishingUnit/Id",
                                                       m_printerAddress),
                              generation.finishingUnitType(unit.Name)});
        }
    }
    if (properties->DiagnosticCollection == nullptr) {
        assertion(__LINE__, "Error: diagnostics not present in folder device!");
    } else {
        for (const auto& diagnostic : properties->DiagnosticCollection->Diagnostic) {
            record.diagnostics.push_back(
                FolderDiagnostic{readIntegerText<int32_t>(diagnostic.Id, 0, generation.context(),
                                                          "Diagnostic/Id", m_printerAddress),
                                 textOf(diagnostic.Name)});
        }
    }
    bool changed = false;
    // Without a RemainingTabs element the caller's number stays, and it takes no part in the
    // change result.
    if (folderStatus != nullptr && folderStatus->RemainingTabs != nullptr) {
        remainingTabs = readIntegerText<int32_t>(folderStatus->RemainingTabs, 0, generation.context(),
                                                 "FolderStatus/RemainingTabs", m_printerAddress);
        // With no current snapshot there is nothing to differ from. The caller writes in that case
        // anyway, so no change is lost by saying false here.
        changed = current != nullptr && current->getRemainingTabs() != remainingTabs;
    }
    // Must run before the return below, which compares the styles gathered here with those the
    // device holds.
    readFoldingStyleList(properties->FoldingStyleCollection, record, generation);
    return !device->equalFoldingStyles(record.foldingStyles) || changed;
}

// Turns the folding styles of a document into the record, filling gaps with a neutral value per
// field instead of dropping the style. The second generation appends to what the record holds, so
// its caller has to bring a record without styles; a second call with the same record would list
// them twice.
template <class Collection, class Generation>
void qmowsRetrieval::readFoldingStyleList(const Collection* collection, FolderProperties& record,
                                          const Generation& generation) {
    // The first generation starts the record's styles afresh.
    if constexpr (!Generation::kSecondGeneration) {
        // Done before the null test, so a missing collection leaves the first generation's record
        // without styles instead of with earlier ones.
        record.foldingStyles.clear();
        record.supportsCustomFoldingStyle = false;
    }
    if (collection == nullptr) {
        assertion(__LINE__, "Error: folding styles collection not present in folder device!");
        return;
    }
    for (const auto& entry : collection->FoldingStyle) {
        FoldingStyle style;
        if constexpr (Generation::kSecondGeneration) {
            style.id = readIntegerText<int32_t>(entry.Id, 0, generation.context(), "FoldingStyle/Id",
                                                m_printerAddress);
            style.name = textOf(entry.Name);
        } else if (entry.Name != nullptr) {
            // Without an id; a style without a name keeps the start name.
            style.name = *entry.Name;
        }
        // Passed on without a null test, unlike the fields below, because each generation deals
        // with an absent configuration in its own conversion.
        style.config = generation.foldingStyleConfig(entry.Config);
        style.titleBlockPosition = entry.TitleBlockPosition != nullptr
                                       ? generation.titleBlockPosition(entry.TitleBlockPosition)
                                       : OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(
                                             true, IMediaSystemTypes::FolderTitleBlockPositionUnknown);
        // Without this element the width and height stay as a new FoldingStyle has them.
        if (entry.TitleBlockSize != nullptr) {
            style.titleBlockWidth = generation.length(entry.TitleBlockSize->Width);
            style.titleBlockHeight = generation.length(entry.TitleBlockSize->Length);
        }
        // Size and margin are taken together; with just one of them present the packet keeps its
        // start values.
        if (entry.PacketSize != nullptr && entry.PacketMargin != nullptr) {
            style.packetWidth = generation.length(entry.PacketSize->Width);
            style.packetHeight = generation.length(entry.PacketSize->Length);
            style.packetMargin = generation.length(entry.PacketMargin);
        }
        style.outputFaceUpDown = entry.OutputFaceUpDown != nullptr
                                     ? generation.outputFaceUpDown(entry.OutputFaceUpDown)
                                     : OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(
                                           true, IMediaSystemTypes::OutputFaceUpDownUnknown);
        // An absent edge means that either one may go first, so it becomes Both, not an unknown
        // value as with the two fields before it.
        style.edgeFirst = entry.EdgeFirst != nullptr ? generation.edgeFirst(entry.EdgeFirst)
                                                     : OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef>(
                                                           true, IMediaSystemTypes::FoldingStyleSefLefBoth);
        style.postProcessingNeeded = readBooleanText(entry.PostProcessingNeeded, false, generation.context(),
                                                     "FoldingStyle/PostProcessingNeeded", m_printerAddress);
        if (entry.FinishingsApplicable != nullptr) {
            // An id that is no number (with its line) is none of the ids asked for.
            std::vector<int32_t> ids;
            for (const std::string& text : entry.FinishingsApplicable->FinishingUnitId) {
                // The fallback is -1 and not the usual 0, since 0 is one of the ids looked for
                // below and an unreadable text would then switch on finishing unit 0.
                ids.push_back(readIntegerText<int32_t>(&text, -1, generation.context(),
                                                       "FinishingsApplicable/FinishingUnitId",
                                                       m_printerAddress));
            }
            auto has = [&ids](int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
            // Ids 0 and 2 set the first two flags; ids 0 and 1 set none, because unit 1 cancels
            // the first. Without a FinishingsApplicable element the three flags keep their start
            // values.
            style.finishingUnit0Without1 = has(0) && !has(1);
            style.finishingUnit2Applicable = has(2);
            style.finishingUnit3Applicable = has(3);
        }
        // The model holds one outbin per style, so the first listed id is taken and further ones
        // are ignored. An absent or empty list gives the default outbin; the emptiness test must
        // come before front().
        style.compatibleOutbin =
            entry.CompatibleOutbins != nullptr && !entry.CompatibleOutbins->OutbinId.empty()
                ? generation.outbinId(&entry.CompatibleOutbins->OutbinId.front())
                : OptionalEnum<IMediaSystemTypes::OutbinId>(true, IMediaSystemTypes::OutbinIdDefault);
        record.foldingStyles.push_back(style);
    }
    // Set after the loop and just for an existing collection; the early return above leaves the
    // flag as it was, or as false in the first generation.
    record.supportsCustomFoldingStyle =
        readBooleanText(collection->SupportsCustomFoldingStyle, false, generation.context(),
                        "FoldingStyleCollection/SupportsCustomFoldingStyle", m_printerAddress);
}

// ---- the second generation's entry points ----

int qmowsRetrieval::updateMediaSystem_20(const soap20::qmows2ns__MediaSystem* root) {
    // This and the entry points below pick the generation class and hand on to the shared
    // templates, whose definitions are in this source file and are instantiated by these calls.
    // The temporary lives until the call returns, so the references it holds stay valid
    // throughout.
    return readMediaSystem(root, MediaGeneration20(*this, m_printerAddress));
}

// For a single drawer outside a full read. The cap on the number of drawers belongs to
// readMediaSystem and does not apply here.
void qmowsRetrieval::updateDrawer_20(const soap20::qmows2ns__Drawer& element) {
    readDrawer(element, MediaGeneration20(*this, m_printerAddress));
}

void qmowsRetrieval::addInputDevice_20(Tolvane::DrawerImpl* drawer,
                                       const soap20::qmows2ns__InputDevice& element,
                                       OptionalEnum<IMediaSystemTypes::InputType> type) {
    addInputDevice(drawer, element, type, MediaGeneration20(*this, m_printerAddress));
}

void qmowsRetrieval::updateDrawerSnapshot_20(const soap20::qmows2ns__Drawer& element,
                                             Tolvane::DrawerImpl* drawer, bool known) {
    readDrawerSnapshot(element, drawer, known, MediaGeneration20(*this, m_printerAddress));
}

// With known false the subscribers are not notified, so the caller must pass true for a device
// that was in the model before.
void qmowsRetrieval::updateInputDevice_20(const soap20::qmows2ns__InputDevice& element,
                                          Tolvane::InputDeviceImpl* device, bool known) {
    readInputDevice(element, device, known, MediaGeneration20(*this, m_printerAddress));
}

void qmowsRetrieval::updateOutputDevice_20(const soap20::qmows2ns__OutputDevice& element,
                                           OptionalEnum<IMediaSystemTypes::OutputDeviceType> type) {
    readOutputDevice(element, type, MediaGeneration20(*this, m_printerAddress));
}

void qmowsRetrieval::updateOutputDeviceSnapshot_20(const soap20::qmows2ns__OutputDevice& element,
                                                   Tolvane::OutputDeviceImpl* device, bool known) {
    readOutputDeviceSnapshot(element, device, known, MediaGeneration20(*this, m_printerAddress));
}

// deviceMedia is the joined list of the device, used when the outbin brings working parameters but
// no list of its own.
bool qmowsRetrieval::updateOutbin_20(Tolvane::OutputDeviceImpl* device,
                                     const soap20::qmows2ns__OutBin& element,
                                     const std::string& deviceMedia) {
    return readOutbin(device, element, deviceMedia, MediaGeneration20(*this, m_printerAddress));
}

void qmowsRetrieval::updateOutbinSnapshot_20(const soap20::qmows2ns__OutBin& element,
                                             Tolvane::OutbinImpl* outbin) {
    readOutbinSnapshot(element, outbin, MediaGeneration20(*this, m_printerAddress));
}

bool qmowsRetrieval::readFolder_20(const soap20::qmows2ns__Folder* folder, Tolvane::OutputDeviceImpl* device,
                                   IMediaSystemStatus::IOutputDeviceSnapshot* current,
                                   FolderProperties& record, int32_t& remainingTabs) {
    // A null folder becomes null properties and a null status, so the one test in readFolderParts
    // covers both a failed cast and a folder without properties.
    return readFolderParts(folder != nullptr ? folder->FolderProperties : nullptr,
                           folder != nullptr ? folder->FolderStatus : nullptr, device, current, record,
                           remainingTabs, MediaGeneration20(*this, m_printerAddress));
}

void qmowsRetrieval::readFoldingStyles_20(const soap20::qmows2ns__FoldingStyleCollection* collection,
                                          FolderProperties& record) {
    // Adds to the styles already in the record, unlike its counterpart for the first generation.
    readFoldingStyleList(collection, record, MediaGeneration20(*this, m_printerAddress));
}

// ---- the first generation's entry points ----

int qmowsRetrieval::updateMediaSystem_10(const soap10::qmowsns17__MediaSystem* root) {
    return readMediaSystem(root, MediaGeneration10(*this, m_printerAddress));
}

void qmowsRetrieval::updateDrawer_10(const soap10::qmowsns17__Drawer& element) {
    readDrawer(element, MediaGeneration10(*this, m_printerAddress));
}

void qmowsRetrieval::addInputDevice_10(Tolvane::DrawerImpl* drawer,
                                       const soap10::qmowsns17__InputDevice& element,
                                       OptionalEnum<IMediaSystemTypes::InputType> type) {
    addInputDevice(drawer, element, type, MediaGeneration10(*this, m_printerAddress));
}

void qmowsRetrieval::updateDrawerSnapshot_10(const soap10::qmowsns17__Drawer& element,
                                             Tolvane::DrawerImpl* drawer, bool known) {
    readDrawerSnapshot(element, drawer, known, MediaGeneration10(*this, m_printerAddress));
}

void qmowsRetrieval::updateInputDevice_10(const soap10::qmowsns17__InputDevice& element,
                                          Tolvane::InputDeviceImpl* device, bool known) {
    readInputDevice(element, device, known, MediaGeneration10(*this, m_printerAddress));
}

void qmowsRetrieval::updateOutputDevice_10(const soap10::qmowsns17__OutputDevice& element,
                                           OptionalEnum<IMediaSystemTypes::OutputDeviceType> type) {
    readOutputDevice(element, type, MediaGeneration10(*this, m_printerAddress));
}

void qmowsRetrieval::updateOutputDeviceSnapshot_10(const soap10::qmowsns17__OutputDevice& element,
                                                   Tolvane::OutputDeviceImpl* device, bool known) {
    readOutputDeviceSnapshot(element, device, known, MediaGeneration10(*this, m_printerAddress));
}

bool qmowsRetrieval::updateOutbin_10(Tolvane::OutputDeviceImpl* device,
                                     const soap10::qmowsns17__OutBin& element,
                                     const std::string& deviceMedia) {
    return readOutbin(device, element, deviceMedia, MediaGeneration10(*this, m_printerAddress));
}

void qmowsRetrieval::updateOutbinSnapshot_10(const soap10::qmowsns17__OutBin& element,
                                             Tolvane::OutbinImpl* outbin) {
    readOutbinSnapshot(element, outbin, MediaGeneration10(*this, m_printerAddress));
}

bool qmowsRetrieval::readFolderProperties_10(const soap10::qmowsns17__OutputDevice& element,
                                             Tolvane::OutputDeviceImpl* device,
                                             IMediaSystemStatus::IOutputDeviceSnapshot* current,
                                             FolderProperties& record, int32_t& tabs) {
    // The result is kept in a local because the store below replaces the styles it was compared
    // with.
    const bool changed = readFolderParts(element.FolderProperties, element.FolderStatus, device, current,
                                         record, tabs, MediaGeneration10(*this, m_printerAddress));
    // Unlike the second generation's, compared with the styles held before
    // this read, then stored at once.
    if (element.FolderProperties != nullptr) {
        // A copy is handed over, so whatever the call does with its argument, the caller's record
        // stays complete; readOutputDeviceSnapshot may still store that record itself when it
        // writes the device.
        FolderProperties stored = record;
        device->setFolderProperties(stored);
    }
    return changed;
}

void qmowsRetrieval::readFoldingStyles_10(const soap10::qmowsns17__FoldingStyleCollection* collection,
                                          FolderProperties& record) {
    // Starts by clearing the record's styles, so calling it again with the same record replaces
    // them.
    readFoldingStyleList(collection, record, MediaGeneration10(*this, m_printerAddress));
}

}  // namespace WebServiceHost
