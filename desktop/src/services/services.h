#pragma once

#include "app/host_builder.h"

#include <memory>

namespace vorandell {

std::unique_ptr<HostService> notificationService();
std::unique_ptr<HostService> dialogService();
std::unique_ptr<HostService> processService();
std::unique_ptr<HostService> updaterService();
// Read-only application queries (version, name, identifier).
std::unique_ptr<HostService> applicationService();

}  // namespace vorandell
