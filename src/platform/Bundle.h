// Resources of the application bundle, looked up by name and type anywhere
// below the bundle folder (the first match in path order wins).
#pragma once

#include <optional>
#include <string>

namespace rodozidi::Bundle {

// Full path of "name.type" (or of "name" when type is empty), or empty.
std::string pathForResource(const std::string& name, const std::string& type);
// The file's bytes, or nullopt when it is missing or unreadable.
std::optional<std::string> contentsOfResource(const std::string& name, const std::string& type);

// Forget the cached index (after the bundle folder changed).
void reset();

} // namespace rodozidi::Bundle
