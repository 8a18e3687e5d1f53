// Draws the bundle's brush, paper and back images into a folder.
// Usage: resgen <bundle folder> [stamp file]
#include "Catalog.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> [stamp file]\n", argv[0]);
        return 2;
    }
    if (!rodozidi::resgen::writeAll(argv[1]))
        return 1;
    if (argc == 3) {
        std::ofstream stamp(argv[2], std::ios::trunc);
        stamp << "generated\n";
        if (!stamp)
            return 1;
    }
    return 0;
}
