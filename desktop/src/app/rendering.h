#pragma once

#include <filesystem>

namespace vorandell {

// True when the machine has a GPU the toolkit can draw with: a DRM render
// node (renderD*) in driFolder. Without one, OpenGL is software (llvmpipe),
// which costs start-up time and memory on every surface: the host then draws
// its window with the CPU renderer and the page without accelerated compositing.
bool hasGpuRenderNode(const std::filesystem::path& driFolder = "/dev/dri");

}  // namespace vorandell
