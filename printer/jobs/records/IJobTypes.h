// Enumerations of jobs and pages: job type, job and page state, completion,
// page rotation, job source, privacy, and the kinds of job and page change
// that subscribers receive. Held in OptionalEnum; their names are in
// JobTypesText.h.
#ifndef ZVTL_PRINTER_IJOBTYPES_H
#define ZVTL_PRINTER_IJOBTYPES_H

#include <cstdint>

namespace Tolvane {

struct IJobTypes {
    // Read from a queue's type name; there is no text table the other way.
    enum Type : int32_t {
        TypeUnknownByTLH = 0,
        TypePrint = 1,
        TypeScan = 2,
        TypeCopy = 3,
        TypeDownload = 4,
        TypeUpload = 5,
    };

    // The state of a job, and of a page.
    enum JobStatus : int32_t {
        JobStatusUnknownByTLH = 0,
        JobStatusCheckingDestination = 1,
        JobStatusConnected = 2,
        JobStatusWaitingToDownload = 3,
        JobStatusDownloading = 4,
        JobStatusWaitingToScan = 5,
        JobStatusScanning = 6,
        JobStatusWaitingToProcess = 7,
        JobStatusWaitingToPrint = 8,
        JobStatusWaitingForNest = 9,
        JobStatusQueuedInEngine = 10,
        JobStatusProcessing = 11,
        JobStatusWaitingToWrite = 12,
        JobStatusWriting = 13,
        JobStatusOnHold = 14,
        JobStatusPaused = 15,
        JobStatusInterrupted = 16,
        JobStatusPreparingToPrint = 17,
        JobStatusFinishing = 18,
        JobStatusFolding = 19,
        JobStatusEjecting = 20,
        JobStatusDrying = 21,
        JobStatusPrinting = 22,
        JobStatusPrintingInANest = 23,
        JobStatusServicing = 24,
        JobStatusColorCalibrationPreparingToScan = 25,
        JobStatusColorCalibrationScanning = 26,
        JobStatusConflictBlocked = 27,
        JobStatusCancelling = 28,
        JobStatusWaitingForRetrieval = 29,
        JobStatusCompleted = 30,
        JobStatusDeleting = 31,
        JobStatusDeleted = 32,
        JobStatusRotating = 33,
    };

    enum JobCompletionStatus : int32_t {
        JobCompletionStatusUnknownByTLH = 0,
        JobCompletionStatusOk = 1,
        JobCompletionStatusCancelled = 2,
        JobCompletionStatusFailed = 3,
        JobCompletionStatusCancelledByJam = 4,
    };

    // Page rotation.
    enum RotationType : int32_t {
        RotationTypeUnknownByTLH = 0,
        RotationTypeAuto = 1,
        RotationType0 = 2,
        RotationType90 = 3,
        RotationType180 = 4,
        RotationType270 = 5,
    };

    enum JobSource : int32_t {
        JobSourceUnknownByTLH = 0,
        JobSourceWeb = 1,
        JobSourceIO = 2,
        JobSourceScannerExternal = 3,
        JobSourceScannerBuiltin = 4,
        JobSourceInternal = 5,
        JobSourceCalibration = 6,
        JobSourceCloud = 7,
        JobSourceIPP = 8,
        JobSourceUSB = 9,
        JobSourceMail = 10,
        JobSourceApplication = 11,
        JobSourcePrintFromNetwork = 12,
    };

    enum PrivacyLevel : int32_t {
        PrivacyLevelUnknownByTLH = 0,
        PrivacyLevelPublic = 1,
        PrivacyLevelDelete = 2,
        PrivacyLevelPersonal = 3,
        PrivacyLevelPin = 4,
    };

    enum JobChangeType : int32_t {
        JobChangeTypeUnknownByTLH = 0,
        JobChangeTypeJobChanged = 1,
        JobChangeTypeJobDeleted = 2,
    };

    enum PageChangeType : int32_t {
        PageChangeTypeUnknownByTLH = 0,
        PageChangeTypePageAdded = 1,
        PageChangeTypePageChanged = 2,
        PageChangeTypePageDeleted = 3,
    };
};

}  // namespace Tolvane

#endif
