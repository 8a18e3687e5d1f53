// The main screen's outlet widgets as data: resources/layout/MainScreen.json
// names every view, button, slider and image with its frame, parent, image
// and the command its events send. The start-up reads it once and finds
// the widgets by name; nothing of the layout lives in code.
#pragma once

#include "platform/core/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class Control;
class View;

class MainScreenLayout {
public:
    enum class Form { Tablet, Phone };

    // What the data file says of one control's events.
    struct Wiring {
        std::string name;
        std::string action; // value changed (sliders) or touch-up inside
        std::string down;   // touch-down
        std::string up;     // touch-up inside or outside
    };

    // From the bundle; a missing or malformed file logs an error and gives
    // an empty layout (the start-up then runs with no outlets).
    // Views the caller made itself, by outlet name: the file gives them their
    // frame and parent (the pen panel, which the pen pages make).
    using Provided = std::map<std::string, std::shared_ptr<View>>;
    static MainScreenLayout fromBundle(Form form, const Provided& provided = {});
    static MainScreenLayout fromText(const std::string& json, Form form, const Provided& provided = {});

    // The widget of that name, or null.
    std::shared_ptr<View> view(const std::string& name) const;
    template <typename T>
    std::shared_ptr<T> as(const std::string& name) const { return std::dynamic_pointer_cast<T>(view(name)); }
    // Outlets with no parent in the file (the start-up places them).
    const std::vector<std::shared_ptr<View>>& roots() const { return m_roots; }
    const std::vector<Wiring>& wiring() const { return m_wiring; }
    // Every bundle image the file names (".png" added).
    const std::vector<std::string>& images() const { return m_images; }
    bool empty() const { return m_views.empty(); }

private:
    std::map<std::string, std::shared_ptr<View>> m_views;
    std::vector<std::shared_ptr<View>> m_roots;
    std::vector<Wiring> m_wiring;
    std::vector<std::string> m_images;
};

} // namespace rodozidi
