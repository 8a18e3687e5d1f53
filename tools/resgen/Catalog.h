// Every image the generator writes into the bundle, with the code that draws it.
#pragma once

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace rodozidi::resgen {

struct GeneratedImage {
    std::string name; // file name in the bundle
    std::function<QImage()> render;
};

std::vector<GeneratedImage> catalog();

// Renders every image into folder; false (with a message on standard error)
// when one cannot be written.
bool writeAll(const std::string& folder);

} // namespace rodozidi::resgen
