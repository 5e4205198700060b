// The client's property map: property name to the property's value as text,
// ordered by name. Output devices, their snapshots, outbins and outbin
// snapshots fill one on request.
#ifndef ZVTLHOST_PROPERTYMAPVREL_H
#define ZVTLHOST_PROPERTYMAPVREL_H

#include <map>
#include <string>

using PropertyMapVrel = std::map<std::string, std::string>;

#endif
