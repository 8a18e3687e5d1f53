/*
 * Finds bundle resources by bare file name through an index made by walking the bundle folder, and
 * remembers names that were asked for and not found. A lookup builds the index when it is empty or
 * the folder has changed, rebuilds it once on a miss, and only then gives up. The index and the
 * missing names have a mutex each, so a miss can be recorded while the index is locked.
 */
#include "platform/Bundle.h"

#include "platform/Paths.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace rodozidi::Bundle {

namespace {
std::mutex g_mutex;
std::string g_indexedFolder;
std::map<std::string, std::string> g_index; // file name -> full path
std::mutex g_missingMutex;
std::set<std::string> g_missing;

// Kinds of files that nobody probes for: a miss is a resource the bundle lacks.
bool noProbeType(const std::string& file)
{
    const auto dot = file.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string type = file.substr(dot + 1);
    for (const char* known : { "html", "pdf", "strings", "plist", "vsh", "fsh", "json", "ini" })
        if (type == known)
            return true;
    return false;
}

// The caller must hold g_mutex. An empty index does not count as built, so an empty or absent
// folder is walked again at the next lookup.
void indexIfNeeded(bool force)
{
    const std::string folder = Paths::bundleFolder();
    if (!force && folder == g_indexedFolder && !g_index.empty())
        return;
    g_index.clear();
    g_indexedFolder = folder;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With error codes the walk does not throw on a folder it cannot read: it ends there, and the
    // files found so far are still indexed.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    // The emplace below keeps the first entry for a name, so the order decides the winner: of
    // a/x.png and b/x.png, a/x.png stays.
    std::sort(files.begin(), files.end());
    for (const auto& p : files)
        g_index.emplace(p.filename().string(), p.string());
}
void record(Missing kind, const std::string& name, bool log)
{
    const char* word = kind == Missing::Image ? "image" : kind == Missing::String ? "string"
        : kind == Missing::Page                ? "page"
                                               : "file";
    std::string entry = std::string(word) + " " + name;
    std::lock_guard lock(g_missingMutex);
    // Only a new entry is logged. A name first noted silently therefore stays silent later, until
    // clearMissing().
    if (g_missing.insert(entry).second && log)
        logDebug("Missing from the bundle: %s", entry.c_str());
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
    if (it != g_index.end())
        return it->second;
    if (noProbeType(file)) {
        // The index lock is held: the note takes its own. The readers of
        // figures, shader descriptions and the strings tables say what they
        // lack themselves; some pages go missing quietly.
        const bool page = file.size() > 5 && file.compare(file.size() - 5, 5, ".html") == 0;
        record(page ? Missing::Page : Missing::File, file, page);
    }
    return {};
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
    // The missing names are kept; they have their own clearMissing().
    std::lock_guard lock(g_mutex);
    g_index.clear();
    g_indexedFolder.clear();
}

void noteMissing(Missing kind, const std::string& name) { record(kind, name, true); }

std::vector<std::string> missingNames()
{
    std::lock_guard lock(g_missingMutex);
    return { g_missing.begin(), g_missing.end() };
}

void clearMissing()
{
    std::lock_guard lock(g_missingMutex);
    g_missing.clear();
}

} // namespace rodozidi::Bundle
