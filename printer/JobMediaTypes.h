// The media-system identifiers that job and page records name: input and
// output ids, the folding style chosen for a job and its configuration, with
// their texts. The media system owns these types; this header carries the
// part the job records use.
#ifndef ZVTL_PRINTER_JOBMEDIATYPES_H
#define ZVTL_PRINTER_JOBMEDIATYPES_H

#include <cstdint>
#include <string>

struct IMediaSystemTypes {
    enum InputId : int32_t {
        InputIdUnknownByTLH = 0,
        InputIdDefault = 1,
        InputIdRoll = 2,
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

    enum OutputId : int32_t {
        OutputIdUnknownByTLH = 0,
        OutputIdDefault = 1,
        OutputIdStacker = 2,
        OutputIdStackerAccessory = 3,
        OutputIdStacker3 = 4,
        OutputIdStacker4 = 5,
        OutputIdBasket = 6,
        OutputIdTUR = 7,
        OutputIdFolder = 8,
        OutputIdFolder2 = 9,
        OutputIdFolder3 = 10,
        OutputIdFolder4 = 11,
        OutputIdGenericAccessory = 12,
    };

    enum FolderFoldingStyleConfig : int32_t {
        FolderFoldingStyleConfigUnknownByTLH = -1,
        FolderFoldingStyleConfigNotFolded = 0,
        FolderFoldingStyleConfigUserDefined = 1,
        FolderFoldingStyleConfigFolderSelects = 2,
    };
};

// The folding style chosen for a job.
enum FoldingStyleType : int32_t {
    FoldingStyleTypeUnknownByTLH = -1,
    FoldingStyleTypeUserDefined = 0,
    FoldingStyleTypeStandard = 1,
};

std::string toString(IMediaSystemTypes::InputId value, const std::string& prefix);
std::string toString(IMediaSystemTypes::OutputId value, const std::string& prefix);
std::string toString(FoldingStyleType value, const std::string& prefix);
std::string toString(IMediaSystemTypes::FolderFoldingStyleConfig value, const std::string& prefix);

#endif
