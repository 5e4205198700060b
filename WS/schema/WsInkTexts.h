// The model texts of the second-generation colour and ink-agent values, as
// the ink and printhead readers store them.
//
// Threads: any; stateless (the look-up uses the caller's context).
#ifndef ZVTL_WS_WSINKTEXTS_H
#define ZVTL_WS_WSINKTEXTS_H

#include <string>

struct soap;

// The model's text of the value the text names ("light-cyan", "primer");
// "Unknown By TLH" for an absent text or one that is not exactly a schema
// value, without a message. The context's error is left as it was.
std::string inkColorText(struct soap* soap, const std::string* text, const std::string& printer);
std::string inkAgentTypeText(struct soap* soap, const std::string* text, const std::string& printer);

#endif
