// Enumerations of the media system: input devices and drawers, output
// devices, folders and outbins, and the overall media-system state. Values are
// held in OptionalEnum; enumerations with a known range build an invalid value
// (holding the "unknown" member) from a number outside it.
#ifndef ZVTLHOST_IMEDIASYSTEMTYPES_H
#define ZVTLHOST_IMEDIASYSTEMTYPES_H

#include <cstdint>

#include "zvtlhost/OptionalBitset.h"
#include "zvtlhost/OptionalEnum.h"

// Fixes the integer values for media-system elements and states, and gives each enumeration the
// bounds against which a raw number is checked before it is held in an OptionalEnum. Every
// enumeration here has a matching OptionalEnumRange specialisation at the end, so a new member
// beyond the current highest needs its bound raised too. In each range the lower bound is the
// unknown or no-value member, which is 0, -1 or -2 depending on the enumeration. Two pairs of
// neighbouring enumerations may give the same meaning different numbers, so values are not
// interchangeable between them or with the plain integers of IMediaSystemStatusVrel.
struct IMediaSystemTypes {
    // Unknown is 0 here but -1 in IInputDevice::getInstallationType, so each meaning is one higher
    // than there: user installable is 2 here and 1 there.
    enum InstallationType : int32_t {
        InstallationTypeUnknownByTLH = 0,
        InstallationTypeBuiltIn = 1,
        InstallationTypeUserInstallable = 2,
        InstallationTypeServiceInstallable = 3,
    };

    // These numbers agree with IInputDevice::getType without a shift. Zero is a real type, roll,
    // so a zeroed integer does not mean unknown.
    enum InputType : int32_t {
        InputTypeUnknownByTLH = -1,
        InputTypeRoll = 0,
        InputTypeSheet = 1,
        InputTypeManual = 2,
        InputTypeRigidTable = 3,
        InputTypeMultiSheetTray = 4,
    };

    // One higher than the numbers of IInputDevice::getIdForUI: roll 3 is 5 here and 4 there.
    // IInputDeviceAbridged::getInputId hands out this enumeration itself, so the two interfaces
    // give different numbers for the same input.
    enum InputId : int32_t {
        InputIdUnknownByTLH = 0,
        InputIdDefault = 1,
        InputIdRoll = 2,
        // The numbered rolls are consecutive, roll n being 2 + n, and are separate from the
        // unnumbered InputIdRoll. Inserting a member among them would break that rule and shift
        // the values after it.
        InputIdRoll1 = 3,
        InputIdRoll2 = 4,
        InputIdRoll3 = 5,
        InputIdRoll4 = 6,
        InputIdRoll5 = 7,
        InputIdRoll6 = 8,
        InputIdManualSheet = 9,
        InputIdTray1 = 10,
        InputIdTray2 = 11,
        InputIdRigid = 12,
    };

    // Numbered as IOutputDevice::getType, with no shift. isFolder depends on the folder member of
    // this enumeration, not on the folder identifiers in OutputId.
    enum OutputDeviceType : int32_t {
        OutputDeviceTypeUnknownByTLH = -1,
        OutputDeviceTypeBin = 0,
        OutputDeviceTypeStacker = 1,
        OutputDeviceTypeTakeUpReel = 2,
        OutputDeviceTypeFolder = 3,
        OutputDeviceTypeGenericAccessory = 4,
    };

    // One higher than the numbers of IOutputDevice::getIdForUI: the basket is 6 here and 5 there,
    // and unknown is 0 here and -1 there.
    enum OutputId : int32_t {
        OutputIdUnknownByTLH = 0,
        OutputIdDefault = 1,
        OutputIdStacker = 2,
        OutputIdStackerAccessory = 3,
        OutputIdStacker3 = 4,
        OutputIdStacker4 = 5,
        OutputIdBasket = 6,
        OutputIdTUR = 7,
        // The first of four consecutive folder identifiers, 8 to 11, although its name carries no
        // number. IOutputDevice::getIdForUI gives the same four folders as 7 to 10.
        OutputIdFolder = 8,
        OutputIdFolder2 = 9,
        OutputIdFolder3 = 10,
        OutputIdFolder4 = 11,
        OutputIdGenericAccessory = 12,
    };

    // No text table: the web-service names are given in the comments.
    enum OutbinId : int32_t {
        // IOutbin::getIdForUI uses -1 for no value, so the other identifiers are one lower there
        // as well: the cross-fold tray is 6 here and 5 there.
        OutbinIdNoValue = 0,
        OutbinIdDefault = 1,         // "Default"
        OutbinIdBin1 = 2,            // "Bin1"
        OutbinIdBin2 = 3,            // "Bin2"
        OutbinIdBin3 = 4,            // "Bin3"
        OutbinIdNoFoldTray = 5,      // "NoFoldTray"
        OutbinIdCrossFoldTray = 6,   // "CrossFoldTray"
        OutbinIdFanFoldTray = 7,     // "FanFoldTray"
        OutbinIdPassThroughTray = 8  // "PassThroughTray"
    };

    enum FolderFinishingUnit : int32_t {
        FolderFinishingUnitUnknownByTLH = -1,
        FolderFinishingUnitFanFold = 0,
        FolderFinishingUnitCrossFold = 1,
        FolderFinishingUnitA2Rotation = 2,
        FolderFinishingUnitTabApplicator = 3,
    };

    // Zero is the definite setting "not folded", so an absent setting has to be held as -1 and not
    // as 0.
    enum FolderFoldingStyleConfig : int32_t {
        FolderFoldingStyleConfigUnknownByTLH = -1,
        FolderFoldingStyleConfigNotFolded = 0,
        FolderFoldingStyleConfigUserDefined = 1,
        FolderFoldingStyleConfigFolderSelects = 2,
    };

    enum FolderTitleBlockPosition : int32_t {
        // There are two unknowns. The number -1 lies inside the range and stays distinct as
        // FolderTitleBlockPositionUnknown, while a number outside it, such as -3 or 4, ends up as
        // this member.
        FolderTitleBlockPositionUnknownByTLH = -2,
        FolderTitleBlockPositionUnknown = -1,
        FolderTitleBlockPositionUpperLeft = 0,
        FolderTitleBlockPositionUpperRight = 1,
        FolderTitleBlockPositionBottomRight = 2,
        FolderTitleBlockPositionBottomLeft = 3,
    };

    // No text table.
    enum OutputFaceUpDown : int32_t {
        // No value and unknown are separate: -1 is also what a number outside -1 to 2 becomes,
        // whereas 0 is a value within the range.
        OutputFaceUpDownNoValue = -1,
        OutputFaceUpDownUnknown = 0,
        OutputFaceUpDownFaceUp = 1,
        OutputFaceUpDownFaceDown = 2,
    };

    // No text table.
    enum FoldingStyleSefLef : int32_t {
        // Only -1 stands for a missing value; 0 means both edges are possible, so testing for
        // non-zero would not tell whether a style is present.
        FoldingStyleSefLefNoValue = -1,
        FoldingStyleSefLefBoth = 0,
        FoldingStyleSefLefShortEdgeFirst = 1,
        FoldingStyleSefLefLongEdgeFirst = 2,
        FoldingStyleSefLefSizeDependent = 3,
    };
};

// The overall state of a printer's media system.
enum MediaSystemStatus : int32_t {
    MediaSystemStatusUnknownByTLH = 0,
    MediaSystemStatusNotInitialized = 1,
    MediaSystemStatusInitializing = 2,
    MediaSystemStatusChecking = 3,
    MediaSystemStatusNoMedia = 4,
    MediaSystemStatusPrinting = 5,
    MediaSystemStatusReady = 6,
    MediaSystemStatusError = 7,
};

// The numbers are not a severity scale: Ok is 17, with HardwareError at 4 below it and ComError at
// 21 above it. Compare with single members, not with a threshold.
enum InputDeviceUserReportedStatus : int32_t {
    InputDeviceUserReportedStatusUnknownByTLH = 0,
    InputDeviceUserReportedStatusLeverLifted = 1,
    InputDeviceUserReportedStatusChecking = 2,
    InputDeviceUserReportedStatusInitializing = 3,
    InputDeviceUserReportedStatusHardwareError = 4,
    InputDeviceUserReportedStatusBadMediaMovements = 5,
    InputDeviceUserReportedStatusProduceBadLengthPlots = 6,
    InputDeviceUserReportedStatusInvalidLength = 7,
    InputDeviceUserReportedStatusIncorrectlyLoaded = 8,
    InputDeviceUserReportedStatusGenericError = 9,
    InputDeviceUserReportedStatusMediaLengthConsumed = 10,
    InputDeviceUserReportedStatusOutOfmedia = 11,
    InputDeviceUserReportedStatusNoMedia = 12,
    InputDeviceUserReportedStatusUninstalled = 13,
    InputDeviceUserReportedStatusCalibrationPending = 14,
    InputDeviceUserReportedStatusAlmostOutOfMedia = 15,
    InputDeviceUserReportedStatusStandBy = 16,
    InputDeviceUserReportedStatusOk = 17,
    InputDeviceUserReportedStatusDisabled = 18,
    InputDeviceUserReportedStatusNotInitialized = 19,
    InputDeviceUserReportedStatusEndOfRoll = 20,
    InputDeviceUserReportedStatusComError = 21,
    InputDeviceUserReportedStatusUncuttable = 22,
    InputDeviceUserReportedStatusSensitive = 23,
    InputDeviceUserReportedStatusUnhooked = 24,
};

// As with the input states, order carries no severity: Ready is 24, the highest, while Disabled at
// 18 and MediaJam at 9 lie below it. A state added after Ready also needs a higher bound in the
// range for this type.
enum OutputDeviceUserReportedStatus : int32_t {
    OutputDeviceUserReportedStatusUnknownByTLH = 0,
    OutputDeviceUserReportedStatusInitializing = 1,
    OutputDeviceUserReportedStatusUpgradingFW = 2,
    OutputDeviceUserReportedStatusCableDisconnected = 3,
    OutputDeviceUserReportedStatusDeteached = 4,
    OutputDeviceUserReportedStatusCommError = 5,
    OutputDeviceUserReportedStatusInternalError = 6,
    OutputDeviceUserReportedStatusUninstalled = 7,
    OutputDeviceUserReportedStatusFailure = 8,
    OutputDeviceUserReportedStatusMediaJam = 9,
    OutputDeviceUserReportedStatusFullOfMedia = 10,
    OutputDeviceUserReportedStatusCollectPrintedPages = 11,
    OutputDeviceUserReportedStatusPickUpRequired = 12,
    OutputDeviceUserReportedStatusCloseCover = 13,
    OutputDeviceUserReportedStatusOutOfTabs = 14,
    OutputDeviceUserReportedStatusJobWaitingPrintedPagesCollected = 15,
    OutputDeviceUserReportedStatusAlmostFullOfMedia = 16,
    OutputDeviceUserReportedStatusAlmostOutOfTabs = 17,
    OutputDeviceUserReportedStatusDisabled = 18,
    OutputDeviceUserReportedStatusBusy = 19,
    OutputDeviceUserReportedStatusWarmingUp = 20,
    OutputDeviceUserReportedStatusManualMode = 21,
    OutputDeviceUserReportedStatusOfflineFold = 22,
    OutputDeviceUserReportedStatusIdle = 23,
    OutputDeviceUserReportedStatusReady = 24,
};

// The folding style chosen for a job.
enum FoldingStyleType : int32_t {
    // User-defined is 0 here but 1 in FolderFoldingStyleConfig, so casting between the two would
    // turn a user-defined style into "not folded".
    FoldingStyleTypeUnknownByTLH = -1,
    FoldingStyleTypeUserDefined = 0,
    FoldingStyleTypeStandard = 1,
};

// The status bits of an outbin (no text table): 0 unknown, 1 ready, 2 empty,
// 3 full of media, 4 almost full of media, 5 jammed, 6 attended, 7 error,
// 8 pickup required, 9 installed, 10 disabled.
using OutbinStatusSet = OptionalBitset<11>;

// A device is a folder by its type value alone; the valid flag is not consulted.
inline bool isFolder(const OptionalEnum<IMediaSystemTypes::OutputDeviceType>& type) {
    // A type number outside -1 to 4, say 9, is held as the unknown member -1 and so gives false
    // here.
    return type.value == IMediaSystemTypes::OutputDeviceTypeFolder;
}

// The specialisations stand outside IMediaSystemTypes because the template is declared at
// namespace scope. Each must be seen before any code that would instantiate the general template
// for the same enumeration. The bounds are the lowest and highest members, both inclusive.
template <>
struct OptionalEnumRange<IMediaSystemTypes::InstallationType> {
    static constexpr int32_t low = 0, high = 3;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::InputType> {
    static constexpr int32_t low = -1, high = 4;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::InputId> {
    static constexpr int32_t low = 0, high = 12;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::OutputDeviceType> {
    static constexpr int32_t low = -1, high = 4;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::OutputId> {
    static constexpr int32_t low = 0, high = 12;
};
// The lower bound is the no-value member, so an unlisted bin number such as 9 is held as
// OutbinIdNoValue.
template <>
struct OptionalEnumRange<IMediaSystemTypes::OutbinId> {
    static constexpr int32_t low = 0, high = 8;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::FolderFinishingUnit> {
    static constexpr int32_t low = -1, high = 3;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::FolderFoldingStyleConfig> {
    static constexpr int32_t low = -1, high = 2;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::FolderTitleBlockPosition> {
    // The lower bound must stay at -2: raising it to -1 would put
    // FolderTitleBlockPositionUnknownByTLH outside its own range.
    static constexpr int32_t low = -2, high = 3;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::OutputFaceUpDown> {
    static constexpr int32_t low = -1, high = 2;
};
template <>
struct OptionalEnumRange<IMediaSystemTypes::FoldingStyleSefLef> {
    static constexpr int32_t low = -1, high = 3;
};
template <>
struct OptionalEnumRange<MediaSystemStatus> {
    static constexpr int32_t low = 0, high = 7;
};
template <>
struct OptionalEnumRange<InputDeviceUserReportedStatus> {
    // With 24 as the last accepted state, 25 becomes InputDeviceUserReportedStatusUnknownByTLH,
    // which is 0.
    static constexpr int32_t low = 0, high = 24;
};
template <>
struct OptionalEnumRange<OutputDeviceUserReportedStatus> {
    static constexpr int32_t low = 0, high = 24;
};
template <>
struct OptionalEnumRange<FoldingStyleType> {
    // Only two real styles exist, 0 and 1, so a 2, which is a valid FolderFoldingStyleConfig, is
    // out of range here and becomes -1.
    static constexpr int32_t low = -1, high = 1;
};

#endif
