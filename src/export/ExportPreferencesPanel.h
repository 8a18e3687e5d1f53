// The export preferences panel: one switch per export setting and, with the
// special-access flag, the engine used from the next launch on. Every control
// writes the standard user defaults at once; there is no confirm step.
#pragma once

#include <memory>

namespace rodozidi {

class Button;
class ScrollView;
class SegmentedControl;
class Switch;
class UserDefaults;
class View;

namespace ExportPreferenceKeys {
// BOOL, absent reads NO.
inline constexpr const char* transparentBack = "transparentBack";
inline constexpr const char* highResExport = "highResExport";
inline constexpr const char* ultraHigh = "ultraHigh";
inline constexpr const char* dontexportMeta = "dontexportMeta";
// Integer, absent reads 0: 0 automatic, 1 Metal, 2 OpenGL ES.
inline constexpr const char* startMode = "startMode";
// The device-profile flag the panel only reads.
inline constexpr const char* uhrPossible = "uhrPossible";
}

class ExportPreferencesPanel : public std::enable_shared_from_this<ExportPreferencesPanel> {
public:
    static constexpr double kPhoneScale = 0.72;
    static constexpr double kPhoneShiftX = -95, kPhoneShiftY = -80;
    // Where the engine chooser's strip lies; the panel grows to hold it.
    static constexpr double kChooserTop = 370, kChooserHeight = 50;

    ExportPreferencesPanel(UserDefaults& defaults, bool iPhone, bool specialAccess);

    // preferences:: reads the settings, builds the panel and adds it to `mainView`.
    static std::shared_ptr<ExportPreferencesPanel> open(View& mainView, UserDefaults& defaults, bool iPhone,
                                                        bool specialAccess);

    void toggleTransparent(Switch* sender);
    void toggleHr(Switch* sender);
    void toggleUltra(Switch* sender);
    // Stores the inverse: the switch on means documents carry their data.
    void toggleMeta(Switch* sender);
    void MySegmentControlAction(SegmentedControl* sender);
    void close();

    const std::shared_ptr<View>& expPreferences() const { return m_panel; }
    Switch* transparentSwitch() const { return m_transparent.get(); }
    Switch* highResSwitch() const { return m_highRes.get(); }
    // Null without "uhrPossible".
    Switch* ultraSwitch() const { return m_ultra.get(); }
    Switch* metaSwitch() const { return m_meta.get(); }
    // Null without special access.
    SegmentedControl* engineChooser() const { return m_chooser.get(); }
    ScrollView* chooserStrip() const { return m_strip.get(); }

private:
    void build(View& mainView);
    void buildChooser();

    UserDefaults& m_defaults;
    bool m_iPhone;
    bool m_specialAccess;
    std::shared_ptr<View> m_panel;
    std::shared_ptr<Switch> m_transparent, m_highRes, m_ultra, m_meta;
    std::shared_ptr<ScrollView> m_strip;
    std::shared_ptr<SegmentedControl> m_chooser;
};

} // namespace rodozidi
