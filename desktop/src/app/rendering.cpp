/*
 * Scans the folder for an entry such as "renderD128"; a missing or unreadable folder counts as no
 * GPU.
 */
#include "app/rendering.h"

namespace vorandell {

bool hasGpuRenderNode(const std::filesystem::path& driFolder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(driFolder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with("renderD")) return true;
    return false;
}

}  // namespace vorandell
