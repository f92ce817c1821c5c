// Paints the game's pictures (UI, icons, ball skins) into a folder. The same
// program version always writes the same bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppIcon.h"
#include "BallSkins.h"
#include "Pictures.h"

// Works in one of two modes. With the icon flag it paints a single icon and exits; a size that
// isn't a number becomes 0 through atoi and fails the minimum of 16. Otherwise it loads the font
// first, since the UI pictures are painted with it, then writes those pictures followed by two
// images per ball skin. The first failed save ends the run with 1, leaving earlier files in place;
// wrong usage returns 2.
int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--app-icon") {
        const int size = std::atoi(argv[2]);
        if (size < 16 || !imagegen::appIcon(size).savePng(argv[3])) {
            std::fprintf(stderr, "imagegen: cannot write a %s px icon to %s\n", argv[2], argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: imagegen OUTPUT_DIR FONT.ttf | imagegen --app-icon SIZE FILE.png\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const imagegen::Font font(argv[2]);
    if (!font.ok()) {
        std::fprintf(stderr, "imagegen: cannot read the font %s\n", argv[2]);
        return 1;
    }
    auto write = [&](const std::string& path, const imagegen::Raster& raster) {
        auto file = out / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        if (!raster.savePng(file.string())) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", file.string().c_str());
            return false;
        }
        return true;
    };
    for (const auto& picture : imagegen::uiPictures())
        if (!write(picture.path, picture.paint(font))) return 1;
    for (const auto& skin : imagegen::ballSkins()) {
        std::string id = skin.mode + "_" + std::to_string(skin.index);
        // Pixelated skins get a texture an eighth as large each way, in the same 2:1 proportion;
        // the icon size stays the same.
        bool coarse = skin.pixelated;
        if (!write("Textures/Balls/" + id,
                   imagegen::ballTexture(skin, coarse ? 32 : 256, coarse ? 16 : 128)) ||
            !write("Images/Balls/" + id, imagegen::ballIcon(skin, 128)))
            return 1;
    }
    return 0;
}
