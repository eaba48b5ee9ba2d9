// Prints the player's Lua face: `luaface --list` (the member list, one entry a line) or `luaface --reference`
// (the README's reference section).
#include <exception>
#include <iostream>
#include <string>

#include "app/luaface/LuaFace.h"

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "--list" && mode != "--reference") {
        std::cerr << "usage: luaface --list | --reference\n";
        return 2;
    }
    try {
        const auto catalog = luaface::PlayerCatalog();
        if (mode == "--list") {
            for (const auto& e : catalog) std::cout << e.Line() << "\n";
        } else {
            std::cout << luaface::ReferenceMarkdown(catalog);
        }
    } catch (const std::exception& e) {
        std::cerr << "luaface: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
