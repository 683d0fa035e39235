// sawfly-icons: draws the game's icon into a hicolor icon theme folder at build time, for the
// desktop's menus and the page's manifest alike.
#include "content/AppIcon.h"

#include "stb_image_write.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

const char* kUsage = "usage: sawfly-icons --out DIR --name NAME\n"
                     "  writes DIR/hicolor/NxN/apps/NAME.png in the usual sizes and\n"
                     "  DIR/hicolor/scalable/apps/NAME.svg\n";

// Each number is the width and the height in pixels, so 48 gives the folder hicolor/48x48/apps.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// A folder that is already there counts as made, since create_directories reports no error then;
// the tool can so run again over an earlier theme folder.
bool MakeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::cerr << "sawfly-icons: cannot make " << folder.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    fs::path out;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option is taken only with a non-empty value after it. With "--out" as the last
        // argument, or before an empty one, control falls through to the last branch and the
        // option is reported as bad.
        if ((a == "--out" || a == "--name") && i + 1 < argc && argv[i + 1][0] != '\0') {
            if (a == "--out")
                out = argv[++i];
            else
                name = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "sawfly-icons: bad option: " << a << "\n" << kUsage;
            return 2;
        }
    }
    // A slash in the name would put the files in a folder other than the one MakeFolder has just
    // made. Wrong usage exits with 2, a failed write with 1.
    if (out.empty() || name.empty() || name.find('/') != std::string::npos) {
        std::cerr << "sawfly-icons: needs --out DIR and a plain --name\n" << kUsage;
        return 2;
    }
    const VectorPicture icon = AppIcon();
    for (int size : kSizes) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = out / "hicolor" / dim / "apps";
        if (!MakeFolder(folder))
            return 1;
        const std::vector<Color32> px = icon.Rasterize(size);
        const fs::path file = folder / (name + ".png");
        // The last argument is the length of a row in bytes: at four bytes a pixel, 48 pixels make
        // 192. The call returns 0 on failure.
        if (!stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4)) {
            std::cerr << "sawfly-icons: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    const fs::path folder = out / "hicolor" / "scalable" / "apps";
    if (!MakeFolder(folder))
        return 1;
    const fs::path svg = folder / (name + ".svg");
    std::ofstream file(svg, std::ios::binary);
    file << icon.ToSvg();
    // The text may still sit in the stream's buffer, so it is flushed before the check. A failed
    // open shows here too, as the stream then stays in its failed state.
    if (!file.flush()) {
        std::cerr << "sawfly-icons: cannot write " << svg.string() << "\n";
        return 1;
    }
    return 0;
}
