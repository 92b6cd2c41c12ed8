// Renders the application icon into an icon-theme folder at build time:
//
//   vorandell-render-icon ICON.svg THEME_DIR NAME SIZE...
//
// writes THEME_DIR/hicolor/<SIZE>x<SIZE>/apps/NAME.png for each size and
// THEME_DIR/hicolor/scalable/apps/NAME.svg. Toolkits that cannot draw SVG
// icons, and window managers reading _NET_WM_ICON, need the bitmaps.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ICON.svg THEME_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const fs::path svg = argv[1], theme = fs::path(argv[2]) / "hicolor";
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "render-icon: %s is not a size\n", argv[i]);
            return 2;
        }
        const auto folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(folder);
        GError* error = nullptr;
        GdkPixbuf* image = gdk_pixbuf_new_from_file_at_scale(svg.c_str(), size, size, TRUE, &error);
        if (!image || !gdk_pixbuf_save(image, (folder / (name + ".png")).c_str(), "png", &error, nullptr)) {
            std::fprintf(stderr, "render-icon: %s at %d px: %s\n", svg.c_str(), size, error ? error->message : "?");
            return 1;
        }
        g_object_unref(image);
    }
    const auto scalable = theme / "scalable" / "apps";
    fs::create_directories(scalable);
    fs::copy_file(svg, scalable / (name + ".svg"), fs::copy_options::overwrite_existing);
    return 0;
}
