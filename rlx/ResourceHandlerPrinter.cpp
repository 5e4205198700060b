/*
 * Fetches one discovered printer resource in the background: get starts a task that runs getTask,
 * which checks the href, joins it to the base URL and sends the request through the client. A
 * refused href, a failed transfer and a thread that cannot start all end in an ordinary response
 * carrying a status code.
 */
#include "rlx/ResourceHandlerPrinter.h"

#include <system_error>
#include <utility>

#include "printer/core/WsPathRules.h"
#include "rlx/ProtocolRequest.h"
#include "rlx/RlxClientPrinter.h"
#include "rlx/RlxMessages.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

ResourceHandlerPrinter::ResourceHandlerPrinter(ResourceLink link, RlxClientPrinter* client)
    : client_(client), link_(std::move(link)) {}

ResourceHandlerPrinter::~ResourceHandlerPrinter() {
    // The tasks use this object's lock, link and client pointer, so they must end before the
    // members go.
    tasks_.waitForAll();
}

std::future<RlxClient::ResourceHandler::OperationResponse> ResourceHandlerPrinter::get(
    const OperationRequest* request) {
    // Begun on the calling thread, so the destructor knows of the task even before its thread
    // runs.
    RlxTaskTracker::Task task = tasks_.begin();
    try {
        // Dropping the returned future blocks until the GET has ended, as std::async futures do.
        return std::async(std::launch::async, [this, request, task = std::move(task)]() mutable {
            RlxTaskTracker::Running running(std::move(task));
            return getTask(request);
        });
    } catch (const std::system_error&) {
        // No thread could be started: the caller gets a ready future with status 404 and an empty
        // body.
        std::promise<OperationResponse> failed;
        failed.set_value(OperationResponse());
        return failed.get_future();
    }
}

RlxClient::ResourceHandler::OperationResponse ResourceHandlerPrinter::getTask(const OperationRequest*) {
    OperationResponse response;
    std::unique_lock<std::recursive_mutex> lock(mutex_);
    // The href comes from the printer: only a path on the printer itself may
    // follow the base URL, or the bearer token would travel elsewhere.
    if (!WsPathRules::isPrinterPath(link_.href)) {
        lock.unlock();
        RlxMessages::write("ResourceHandlerPrinter::getTask. Invalid URL");
        return response;
    }
    ProtocolRequest request(link_.baseUrl + link_.href, &response.body, link_.timeoutMs);
    // The request holds its own copy of the URL, so the lock is not held during the transfer.
    lock.unlock();

    if (!client_->get(request)) {
        RlxMessages::write("ResourceHandlerPrinter::getTask. Could not perform a GET request to : " +
                           request.url + ", response HTTP code: " + std::to_string(request.httpStatusCode));
    }
    // Copied after a failure too: the last code read, or 404 when none was.
    response.httpStatusCode = request.httpStatusCode;
    return response;
}

std::future<RlxClient::ResourceHandler::OperationResponse> ResourceHandlerPrinter::post(OperationRequest) {
    // An empty future has no result; check valid() before calling get() on it.
    return {};
}

std::future<RlxClient::ResourceHandler::OperationResponse> ResourceHandlerPrinter::put(OperationRequest) {
    return {};
}

std::future<RlxClient::ResourceHandler::OperationResponse> ResourceHandlerPrinter::patch(OperationRequest) {
    return {};
}

std::future<RlxClient::ResourceHandler::OperationResponse> ResourceHandlerPrinter::remove(OperationRequest) {
    return {};
}

int32_t ResourceHandlerPrinter::setOption(int32_t, int32_t) {
    return 1;
}

bool ResourceHandlerPrinter::setEnabled(bool) {
    return true;
}

std::future<RlxClient::ResourceHandler::OperationResponse> ResourceHandlerPrinter::upload(OperationRequest,
                                                                                          std::string) {
    return {};
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
