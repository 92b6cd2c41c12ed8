/*
 * Runs the host from start to end: builds the context on a separate thread, sets the services up
 * in the order they were added, hands control to the platform's event loop and finally shuts the
 * services down. A ContextJob on the caller's stack carries the factory in and the context or
 * error text out.
 */
#include "app/host_builder.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace vorandell {
namespace {

// Building the context decompresses and indexes the embedded content; a large
// stack keeps deep JSON configuration and table construction safe.
constexpr std::size_t kStartupStackBytes = 8 * 1024 * 1024;

struct ContextJob {
    const ContextFactory* factory;
    std::optional<AppContext> context;
    std::string error;
};

// An exception leaving a thread function would end the process, so both handlers turn it into
// text. An empty context is what marks failure for run().
void* buildOnThread(void* raw) {
    auto* job = static_cast<ContextJob*>(raw);
    try {
        job->context = (*job->factory)();
    } catch (const std::exception& e) {
        job->error = e.what();
    } catch (...) {
        job->error = "unknown error";
    }
    return nullptr;
}

}  // namespace

HostBuilder& HostBuilder::service(std::unique_ptr<HostService> service) {
    services_.push_back(std::move(service));
    return *this;
}

int HostBuilder::run(const ContextFactory& buildContext) {
    ContextJob job{&buildContext, std::nullopt, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStartupStackBytes);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, buildOnThread, &job);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        std::fputs("unable to create thread with 8MiB stack\n", stderr);
        std::abort();
    }
    // Naming must come before the join, after which the thread handle is no longer valid. The join
    // also keeps job alive for as long as the thread writes to it.
    pthread_setname_np(thread, "context-create");
    pthread_join(thread, nullptr);
    if (!job.context) {
        std::fprintf(stderr, "the generated context failed during creation: %s\n", job.error.c_str());
        return kExitContextFailed;
    }

    int status = kExitRunFailed;
    try {
        CommandDispatcher commands(job.context->permissions, job.context->pageOrigin);
        std::vector<PageScript> scripts;
        // Commands must be registered before the platform runs, and scripts keep the order of the
        // services.
        for (auto& service : services_) {
            service->setup(*job.context, commands, platform_);
            if (auto script = service->pageScript()) scripts.push_back(std::move(*script));
        }
        status = platform_.run(*job.context, commands, scripts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error while running VORANDELL desktop shell: %s\n", e.what());
    }
    // Reached after a failed setup too, so a service's shutdown must cope with its setup never
    // having run. The dispatcher is already destroyed by now, while the context still exists.
    for (auto& service : services_) service->shutdown();
    return status;
}

}  // namespace vorandell
