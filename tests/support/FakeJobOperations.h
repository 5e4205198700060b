// Job operations that record each request and answer with a result the test
// chooses, for print jobs tested without a printer.
#ifndef ZVTL_TESTS_SUPPORT_FAKEJOBOPERATIONS_H
#define ZVTL_TESTS_SUPPORT_FAKEJOBOPERATIONS_H

#include <string>
#include <vector>

#include "printer/jobs/IJobOperations.h"

class FakeJobOperations : public Tolvane::IJobOperations {
public:
    struct Request {
        std::string operation;
        std::string url;      // queue URI, or collection URI for resume and reprint
        std::string queueId;  // resume and reprint only
        std::string jobUuid;
        bool force = false;
        const OptionalEnum<IMediaSystemTypes::InputId>* source = nullptr;
        const OptionalEnum<IMediaSystemTypes::OutputId>* destination = nullptr;
        // The values source and destination held during the call (the
        // caller's, perhaps gone since): "source destination", each its
        // value ("?" behind an invalid one) or "none" for a null.
        std::string media;
        uint16_t copies = 0;
        std::string newUuid;
        std::string comment;
        bool billable = false;

        // "force source destination", force as 0 or 1.
        std::string forceAndMedia() const { return std::string(force ? "1 " : "0 ") + media; }
    };

    bool cancel(const std::string& url, const std::string& uuid) override {
        requests.push_back(request("cancel", url, "", uuid));
        return result;
    }
    bool hold(const std::string& url, const std::string& uuid) override {
        requests.push_back(request("hold", url, "", uuid));
        return result;
    }
    bool resume(const std::string& collection, const std::string& queueId, const std::string& uuid,
                bool force, const OptionalEnum<IMediaSystemTypes::InputId>* source,
                const OptionalEnum<IMediaSystemTypes::OutputId>* destination) override {
        Request r = request("resume", collection, queueId, uuid);
        r.force = force;
        r.source = source;
        r.destination = destination;
        r.media = mediaText(source, destination);
        requests.push_back(r);
        return result;
    }
    bool reprint(const std::string& collection, const std::string& queueId, const std::string& uuid,
                 uint16_t copies, const OptionalEnum<IMediaSystemTypes::InputId>* source,
                 const OptionalEnum<IMediaSystemTypes::OutputId>* destination, const std::string& newUuid,
                 const std::string& /*jobToken*/, const std::string& /*userName*/,
                 const std::string& /*projectId*/, const std::string& /*accountId*/,
                 const std::string& comment, bool billable) override {
        Request r = request("reprint", collection, queueId, uuid);
        r.source = source;
        r.destination = destination;
        r.media = mediaText(source, destination);
        r.copies = copies;
        r.newUuid = newUuid;
        r.comment = comment;
        r.billable = billable;
        requests.push_back(r);
        return result;
    }

    bool result = true;
    std::vector<Request> requests;

private:
    template <class E>
    static std::string idText(const OptionalEnum<E>* id) {
        return id == nullptr ? "none" : std::to_string(id->value) + (id->valid ? "" : "?");
    }
    static std::string mediaText(const OptionalEnum<IMediaSystemTypes::InputId>* source,
                                 const OptionalEnum<IMediaSystemTypes::OutputId>* destination) {
        return idText(source) + " " + idText(destination);
    }
    static Request request(const char* operation, const std::string& url, const std::string& queueId,
                           const std::string& uuid) {
        Request r;
        r.operation = operation;
        r.url = url;
        r.queueId = queueId;
        r.jobUuid = uuid;
        return r;
    }
};

#endif
