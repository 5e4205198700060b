// The runtime's global namespace table (the runtime refers to it by name).
// Every context replaces it with the table of its schema generation.
#include "soapH.h"

// Needs the declarations above.
#include "soap.nsmap"
