// Runs a body on its own thread and reports whether it ended within the
// limit, so that a test of a possible deadlock fails instead of hanging. A
// body that does not end is left running (detached); the test has failed.
#ifndef ZVTL_TESTS_SUPPORT_FINISHESWITHIN_H
#define ZVTL_TESTS_SUPPORT_FINISHESWITHIN_H

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

inline bool finishesWithin(std::chrono::milliseconds limit, std::function<void()> body) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread worker([done, body = std::move(body)] {
        body();
        done->set_value();
    });
    const bool ready = ended.wait_for(limit) == std::future_status::ready;
    if (ready) {
        worker.join();
    } else {
        worker.detach();
    }
    return ready;
}

#endif
