#include "platform/Bundle.h"

#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace rodozidi::Bundle {

namespace {
std::mutex g_mutex;
std::string g_indexedFolder;
std::map<std::string, std::string> g_index; // file name -> full path

void indexIfNeeded(bool force)
{
    const std::string folder = Paths::bundleFolder();
    if (!force && folder == g_indexedFolder && !g_index.empty())
        return;
    g_index.clear();
    g_indexedFolder = folder;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& p : files)
        g_index.emplace(p.filename().string(), p.string());
}
} // namespace

std::string pathForResource(const std::string& name, const std::string& type)
{
    const std::string file = type.empty() ? name : name + "." + type;
    std::lock_guard lock(g_mutex);
    indexIfNeeded(false);
    auto it = g_index.find(file);
    if (it == g_index.end()) {
        // Generated resources may have appeared since the index was built.
        indexIfNeeded(true);
        it = g_index.find(file);
    }
    return it == g_index.end() ? std::string {} : it->second;
}

std::optional<std::string> contentsOfResource(const std::string& name, const std::string& type)
{
    const std::string path = pathForResource(name, type);
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void reset()
{
    std::lock_guard lock(g_mutex);
    g_index.clear();
    g_indexedFolder.clear();
}

} // namespace rodozidi::Bundle
