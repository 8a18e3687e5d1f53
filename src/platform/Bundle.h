// Resources of the application bundle, looked up by name and type anywhere
// below the bundle folder (the first match in path order wins).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rodozidi::Bundle {

// Full path of "name.type" (or of "name" when type is empty), or empty.
std::string pathForResource(const std::string& name, const std::string& type);
// The file's bytes, or nullopt when it is missing or unreadable.
std::optional<std::string> contentsOfResource(const std::string& name, const std::string& type);

// Forget the cached index (after the bundle folder changed).
void reset();

// Every resource the program asked for and did not get, so a scripted run can
// fail on it. A lookup that may miss on purpose (a probe for the 2x picture)
// is not one: the lookups note a miss only once they give up.
enum class Missing { Image, String, Page, File };
void noteMissing(Missing kind, const std::string& name);
// "image Name.png", "string Key", "page Name.html", "file Name.pdf": each once,
// sorted.
std::vector<std::string> missingNames();
void clearMissing();

} // namespace rodozidi::Bundle
