// One diagnostic a folder offers.
#ifndef ZVTL_PRINTER_FOLDERDIAGNOSTIC_H
#define ZVTL_PRINTER_FOLDERDIAGNOSTIC_H

#include <cstdint>
#include <string>

struct FolderDiagnostic {
    int32_t id = 0;
    std::string name;
};

#endif
