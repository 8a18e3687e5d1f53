// Draws the bundle's brush, paper and back images into a folder.
// Usage: resgen <bundle folder> [stamp file]
#include "Catalog.h"
#include "GeneratorCommandLine.h"

int main(int argc, char** argv)
{
    return generatorCommandLine(argc, argv, [](const char* folder) { return rodozidi::resgen::writeAll(folder); });
}
