#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorandell::test {

/**
 * Stands in for the desktop's notification server on the test's own session bus: it owns
 * org.freedesktop.Notifications and records every notification it is asked to show, so a test
 * can see what reached the desktop rather than what the page believed it sent.
 */
class NotificationSink {
public:
    struct Shown {
        std::string app;
        std::string summary;
        std::string body;
    };

    NotificationSink();
    ~NotificationSink();
    NotificationSink(const NotificationSink&) = delete;
    NotificationSink& operator=(const NotificationSink&) = delete;

    /** Whether it owns the name (false when no session bus is reachable). */
    bool ready() const { return owned_; }
    /** Waits until `count` notifications were shown, or the time is up; returns those shown. */
    std::vector<Shown> waitFor(std::size_t count, std::chrono::milliseconds timeout);

    void record(Shown shown);
    void markOwned(bool owned);

private:
    void serve();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Shown> shown_;
    bool owned_ = false;
    bool settled_ = false;
    void* loop_ = nullptr;  // GMainLoop, kept out of this header
    std::thread thread_;
};

}  // namespace vorandell::test
