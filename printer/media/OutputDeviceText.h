// Names of the output-device enumerations: output ids, folder finishing units,
// folding styles and their configuration, title-block positions and the
// user-reported status. Each toString gives prefix + name, or the empty text
// for a value the table does not know. The output-device kinds are named with
// the input-device texts (MediaSystemText.h).
#ifndef ZVTL_PRINTER_OUTPUTDEVICETEXT_H
#define ZVTL_PRINTER_OUTPUTDEVICETEXT_H

#include <string>

#include "printer/media/IMediaSystemTypes.h"

std::string toString(IMediaSystemTypes::OutputId value, const std::string& prefix);
std::string toString(IMediaSystemTypes::FolderFinishingUnit value, const std::string& prefix);
std::string toString(FoldingStyleType value, const std::string& prefix);
std::string toString(IMediaSystemTypes::FolderFoldingStyleConfig value, const std::string& prefix);
std::string toString(IMediaSystemTypes::FolderTitleBlockPosition value, const std::string& prefix);
std::string toString(OutputDeviceUserReportedStatus value, const std::string& prefix);

#endif
