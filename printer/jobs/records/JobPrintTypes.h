// Enumerations of printed pages and jobs: print quality and colour mode of a
// page, printing order and collation of a job, and the reason a job is held.
// Held in OptionalEnum; their names are in JobTypesText.h.
#ifndef ZVTL_PRINTER_JOBPRINTTYPES_H
#define ZVTL_PRINTER_JOBPRINTTYPES_H

#include <cstdint>

enum PrintQuality : int32_t {
    PrintQualityUnknownByTLH = 0,
    PrintQualityFast = 1,
    PrintQualityNormal = 2,
    PrintQualityBest = 3,
    PrintQualityAutoselect = 4,
    PrintQualityMarvelous = 5,
    PrintQualityUndefined = 6,
    PrintQualityUnknown = 7,
};

enum ColorMode : int32_t {
    ColorModeUnknownByTLH = 0,
    ColorModeColor = 1,
    ColorModeGrayscale = 2,
    ColorModeBlackAndWhite = 3,
};

enum PrintingOrder : int32_t {
    PrintingOrderUnknownByTLH = 0,
    PrintingOrderPrintDirect = 1,
    PrintingOrderPrintReverse = 2,
    PrintingOrderFirstPageOnTop = 3,
    PrintingOrderLastPageOnTop = 4,
};

enum CollateType : int32_t {
    CollateTypeUnknownByTLH = 0,
    CollateTypeNone = 1,
    CollateTypeDocument = 2,
};

enum HoldReason : int32_t {
    HoldReasonUnknownByTLH = 0,
    HoldReasonNone = 1,
    HoldReasonPreview = 2,
    HoldReasonAccounting = 3,
    HoldReasonConflict = 4,
    HoldReasonAttendedMode = 5,
    HoldReasonStackerOpen = 6,
    HoldReasonRecoveredFromDisk = 7,
    HoldReasonPrivacy = 8,
    HoldReasonUser = 9,
    HoldReasonManualRelease = 10,
    HoldReasonManualSheetLoad = 11,
};

#endif
