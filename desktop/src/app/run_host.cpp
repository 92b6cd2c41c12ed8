/*
 * Wires the platform, the services and the context factory together and runs them. The platform is
 * declared before the builder, which keeps a reference to it and so must be destroyed first.
 */
#include "app/run_host.h"

#include "app/host_builder.h"
#include "services/services.h"

namespace vorandell {

int runHost(bool developmentPage) {
    auto platform = createPlatform();
    HostBuilder builder(*platform);
    builder.service(notificationService())
        .service(dialogService())
        .service(processService())
        .service(updaterService())
        .service(applicationService());
    return builder.run([developmentPage] {
        return buildContext(embeddedConfig(), embeddedContent(), environmentSettings(), developmentPage,
                            currentExecutable());
    });
}

}  // namespace vorandell
