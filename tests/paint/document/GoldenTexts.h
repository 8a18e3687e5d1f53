// The golden document texts of this folder, read whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rodozidi::test {

inline std::string golden(const char* name)
{
    std::ifstream in(std::filesystem::path(RODOZIDI_DOCUMENT_GOLDEN) / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace rodozidi::test
