// The command line every picture generator of the bundle shares:
// `<generator> <bundle folder> [stamp file]`. The stamp is written only when
// every file was, so a failed run is retried by the next build.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>

inline int generatorCommandLine(int argc, char** argv, const std::function<bool(const char* folder)>& write)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> [stamp file]\n", argv[0]);
        return 2;
    }
    if (!write(argv[1]))
        return 1;
    if (argc == 3) {
        std::ofstream stamp(argv[2], std::ios::trunc);
        stamp << "generated\n";
        if (!stamp)
            return 1;
    }
    return 0;
}
