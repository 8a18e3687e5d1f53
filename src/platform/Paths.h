// Folders of the user's data: the documents folder (RODOZIDI_HOME overrides it),
// the config folder of the user defaults, and the bundle of resources.
#pragma once

#include <string>

namespace rodozidi::Paths {

// Created on first use.
std::string documentsFolder();
std::string configFolder();
// Where exported pictures go (the user's Pictures folder).
std::string picturesFolder();
// The built resources folder: RODOZIDI_BUNDLE, else "resources" beside the executable.
std::string bundleFolder();

// Tests point the bundle elsewhere; an empty path restores the default rule.
void setBundleFolder(const std::string& path);

} // namespace rodozidi::Paths
