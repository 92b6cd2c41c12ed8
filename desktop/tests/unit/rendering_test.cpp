/*
 * Checks GPU detection against temporary DRI folders, where a renderD entry counts as a GPU and a
 * missing folder, an empty one or a display controller alone does not.
 */
#include "app/rendering.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace vorandell {
namespace {

using namespace vorandell::test;

TEST(GpuRenderNode, OnlyARenderNodeCountsAsAGpu) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;  // files in the DRI folder
        bool folderExists;
        bool gpu;
    };
    const Case cases[] = {
        {"no DRI folder (containers, Xvfb machines)", {}, false, false},
        {"empty DRI folder", {}, true, false},
        {"display controller only", {"card0", "by-path"}, true, false},
        {"render node", {"card0", "renderD128"}, true, true},
        {"render node without a display controller", {"renderD129"}, true, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto dri = dir / "dri";
        if (c.folderExists) fs::create_directories(dri);
        // The entries are empty ordinary files instead of devices, so the answer can depend on
        // their names only.
        for (const auto& entry : c.entries) writeFile(dri / entry, "");
        EXPECT_EQ(hasGpuRenderNode(dri), c.gpu) << c.name;
    }
}

}  // namespace
}  // namespace vorandell
