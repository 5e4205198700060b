/*
 * Turns job, page and queue enumerations into names for log lines, and reads the job type back
 * from text. Each overload only picks the table for its enumeration and hands it to a shared
 * helper along with the caller's prefix. The tables hold plain numbers, not enumerators, so
 * renumbering or extending an enumeration means editing its table here too.
 */
#include "printer/jobs/records/JobTypesText.h"

#include "printer/core/EnumText.h"

namespace {

// Shared by every table's entry 0, so that value reads the same whichever enumeration it comes
// from.
const char* const kUnknown = FallbackText::kUNKNOWN_BY_TLH;

const EnumName kJobChangeNames[] = {{0, kUnknown}, {1, "JOB_CHANGED"}, {2, "JOB_DELETED"}};

// Change numbers do not carry over between tables: 1 is PAGE_ADDED here but JOB_CHANGED for jobs,
// and JOB_CHANGED is 3 for queues.
const EnumName kPageChangeNames[] = {
    {0, kUnknown}, {1, "PAGE_ADDED"}, {2, "PAGE_CHANGED"}, {3, "PAGE_DELETED"}};

// The numbers do not follow a job's progress, so they cannot be compared to see how far it has
// come: DRYING is 21 but PRINTING is 22, and ROTATING is 33, after COMPLETED at 30.
const EnumName kJobStatusNames[] = {
    {0, kUnknown},
    {1, "CHECKING_DESTINATION"},
    {2, "CONNECTED"},
    {3, "WAITING_TO_DOWNLOAD"},
    {4, "DOWNLOADING"},
    {5, "WAITING_TO_SCAN"},
    {6, "SCANNING"},
    {7, "WAITING_TO_PROCESS"},
    {8, "WAITING_TO_PRINT"},
    {9, "WAITING_FOR_NEST"},
    {10, "QUEUED_IN_ENGINE"},
    {11, "PROCESSING"},
    {12, "WAITING_TO_WRITE"},
    {13, "WRITING"},
    {14, "ON_HOLD"},
    {15, "PAUSED"},
    {16, "Interrupted"},
    {17, "PREPARING_TO_PRINT"},
    {18, "FINISHING"},
    {19, "FOLDING"},
    {20, "EJECTING"},
    {21, "DRYING"},
    {22, "PRINTING"},
    {23, "PRINTING_IN_A_NEST"},
    {24, "SERVICING"},
    {25, "COLOR_CALIBRATION_PREPARING_TO_SCAN"},
    {26, "COLOR_CALIBRATION_SCANNING"},
    {27, "CONFLICT_BLOCKED"},
    {28, "CANCELLING"},
    {29, "WAITING_FOR_RETRIEVAL"},
    {30, "COMPLETED"},
    {31, "DELETING"},
    {32, "DELETED"},
    {33, "ROTATING"},
};

// A jam has its own outcome, 4, so a test for 2 alone misses jobs cancelled that way.
const EnumName kCompletionNames[] = {
    {0, kUnknown},
    {1, "COMPLETION_STATUS_OK"},
    {2, "COMPLETION_STATUS_CANCELLED"},
    {3, "COMPLETION_STATUS_FAILED"},
    {4, "COMPLETION_STATUS_CANCELLED_BY_JAM"},
};

// These are codes, not angles. From 2 to 5 the angle is (code - 2) * 90, so 4 is 180; 1 leaves the
// angle open.
const EnumName kRotationNames[] = {
    {0, kUnknown},      {1, "ROTATION_AUTO"}, {2, "ROTATION_0"},
    {3, "ROTATION_90"}, {4, "ROTATION_180"},  {5, "ROTATION_270"},
};

const EnumName kPrivacyNames[] = {
    {0, kUnknown}, {1, "PRIVACY_PUBLIC"}, {2, "PRIVACY_DELETE"}, {3, "PRIVACY_PERSONAL"}, {4, "PRIVACY_PIN"},
};

const EnumName kJobSourceNames[] = {
    {0, kUnknown},
    {1, "JOB_SOURCE_WEB"},
    {2, "JOB_SOURCE_IO"},
    {3, "JOB_SOURCE_SCANNER_EXTERNAL"},
    {4, "JOB_SOURCE_SCANNER_BUILTIN"},
    {5, "JOB_SOURCE_INTERNAL"},
    {6, "JOB_SOURCE_CALIBRATION"},
    {7, "JOB_SOURCE_CLOUD"},
    {8, "JOB_SOURCE_IPP"},
    {9, "JOB_SOURCE_USB"},
    {10, "JOB_SOURCE_MAIL"},
    {11, "JOB_SOURCE_APPLICATION"},
    {12, "JOB_SOURCE_PRINTFROMNETWORK"},
};

// The only table used for reading, so a changed spelling here changes which input is accepted, not
// just what logs show.
const EnumName kJobTypeNames[] = {
    {0, kUnknown}, {1, "PRINT"}, {2, "SCAN"}, {3, "COPY"}, {4, "DOWNLOAD"}, {5, "UPLOAD"},
};

// GENERIC takes 1, which puts these one above the job types: PRINT is 1 as a job type but 2 as a
// queue type, and UPLOAD is 5 against 6. Convert between the two, never cast.
const EnumName kQueueTypeNames[] = {
    {0, kUnknown}, {1, "GENERIC"},  {2, "PRINT"},  {3, "SCAN"},
    {4, "COPY"},   {5, "DOWNLOAD"}, {6, "UPLOAD"}, {7, "MAX_QUEUES"},
};

const EnumName kQueueChangeNames[] = {
    {0, kUnknown},    {1, "QUEUE_STATUS_CHANGED"}, {2, "JOB_ADDED"}, {3, "JOB_CHANGED"},
    {4, "JOB_MOVED"}, {5, "JOB_DELETED"},
};

const EnumName kQueueStatusNames[] = {{0, kUnknown}, {1, "RUNNING"}, {2, "PAUSED"}, {3, "PAUSE_IN_PROGRESS"}};

// Entries 0, 6 and 7 are three separate values with separate texts; 7 prints
// PRINT_QUALITY_UNKNOWN, not the shared text of 0.
const EnumName kPrintQualityNames[] = {
    {0, kUnknown},
    {1, "PRINT_QUALITY_FAST"},
    {2, "PRINT_QUALITY_NORMAL"},
    {3, "PRINT_QUALITY_BEST"},
    {4, "PRINT_QUALITY_AUTOSELECT"},
    {5, "PRINT_QUALITY_MARVELOUS"},
    {6, "PRINT_QUALITY_UNDEFINED"},
    {7, "PRINT_QUALITY_UNKNOWN"},
};

const EnumName kColorModeNames[] = {{0, kUnknown}, {1, "COLOR"}, {2, "GRAYSCALE"}, {3, "BLACKANDWHITE"}};

const EnumName kPrintingOrderNames[] = {
    {0, kUnknown},           {1, "PRINT_DIRECT"}, {2, "PRINT_REVERSE"}, {3, "FIRST_PAGE_ON_TOP"},
    {4, "LAST_PAGE_ON_TOP"},
};

const EnumName kCollateNames[] = {{0, kUnknown}, {1, "COLLATE_NONE"}, {2, "COLLATE_DOCUMENT"}};

// HOLD_NONE is a value of its own, 1, so a job without a hold reason is not the same as one with
// 0.
const EnumName kHoldReasonNames[] = {
    {0, kUnknown},
    {1, "HOLD_NONE"},
    {2, "HOLD_PREVIEW"},
    {3, "HOLD_ACCOUNTING"},
    {4, "HOLD_CONFLICT"},
    {5, "HOLD_ATTENDED_MODE"},
    {6, "HOLD_STACKER_OPEN"},
    {7, "HOLD_RECOVERED_FROM_DISK"},
    {8, "HOLD_PRIVACY"},
    {9, "HOLD_USER"},
    {10, "HOLD_MANUAL_RELEASE"},
    {11, "HOLD_MANUAL_SHEET_LOAD"},
};

}  // namespace

namespace Tolvane {

std::string toString(IJobTypes::JobChangeType value, const std::string& prefix) {
    return enumToString(kJobChangeNames, value, prefix);
}

std::string toString(IJobTypes::PageChangeType value, const std::string& prefix) {
    return enumToString(kPageChangeNames, value, prefix);
}

// Status 10 with prefix "JOB_" gives "JOB_QUEUED_IN_ENGINE"; 34, past the last entry, gives an
// empty text without the prefix.
std::string toString(IJobTypes::JobStatus value, const std::string& prefix) {
    return enumToString(kJobStatusNames, value, prefix);
}

std::string toString(IJobTypes::JobCompletionStatus value, const std::string& prefix) {
    return enumToString(kCompletionNames, value, prefix);
}

std::string toString(IJobTypes::RotationType value, const std::string& prefix) {
    return enumToString(kRotationNames, value, prefix);
}

std::string toString(IJobTypes::PrivacyLevel value, const std::string& prefix) {
    return enumToString(kPrivacyNames, value, prefix);
}

std::string toString(IJobTypes::JobSource value, const std::string& prefix) {
    return enumToString(kJobSourceNames, value, prefix);
}

// Takes the OptionalEnum itself because the valid flag is set along with the number. With prefix
// "JOB_", the text "JOB_COPY" gives 3.
bool fromString(OptionalEnum<IJobTypes::Type>& out, const std::string& text, const std::string& prefix) {
    return enumFromString(kJobTypeNames, 0, out, text, prefix);
}

std::string toString(IJobQueueTypes::QueueType value, const std::string& prefix) {
    return enumToString(kQueueTypeNames, value, prefix);
}

std::string toString(IJobQueueTypes::JobQueueChangeType value, const std::string& prefix) {
    return enumToString(kQueueChangeNames, value, prefix);
}

std::string toString(IJobQueueTypes::QueueStatus value, const std::string& prefix) {
    return enumToString(kQueueStatusNames, value, prefix);
}

}  // namespace Tolvane

// This overload and those below stay outside Tolvane because their enumerations are global. Inside
// Tolvane the overloads above hide global ones from ordinary lookup, and argument-dependent lookup
// finds these only in the namespace of their enumeration.
std::string toString(PrintQuality value, const std::string& prefix) {
    return enumToString(kPrintQualityNames, value, prefix);
}

std::string toString(ColorMode value, const std::string& prefix) {
    return enumToString(kColorModeNames, value, prefix);
}

std::string toString(PrintingOrder value, const std::string& prefix) {
    return enumToString(kPrintingOrderNames, value, prefix);
}

std::string toString(CollateType value, const std::string& prefix) {
    return enumToString(kCollateNames, value, prefix);
}

std::string toString(HoldReason value, const std::string& prefix) {
    return enumToString(kHoldReasonNames, value, prefix);
}
