/*
 * Builds a panel of switches, with an engine chooser under special access, that shows the stored
 * preferences and writes each change back at once, so closing it needs no save step. open() makes
 * the shared object before calling build(), because build() takes weak_from_this() for the control
 * callbacks. Those callbacks do not keep the object alive, so whoever opens the panel must hold
 * the returned pointer. close() only takes the view off the screen.
 */
#include "export/ExportPreferencesPanel.h"

#include "export/ExportWidgets.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/ScrollView.h"
#include "platform/SegmentedControl.h"
#include "platform/Switch.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rodozidi {

namespace {

using SwitchAction = void (ExportPreferencesPanel::*)(Switch*);

// A text in a row: the localisation key, its frame in panel coordinates and its text size. A row
// with two captions uses 14 for the title and 10 for the line below.
struct Caption {
    const char* key;
    Rect frame;
    double size;
};

// One switch and its captions. `on` is the position to show, which for the metadata row is the
// opposite of the stored flag.
struct OptionRow {
    double switchY;
    bool on;
    SwitchAction action;
    std::vector<Caption> captions;
};

// Must equal the number of titles given to the segmented control in buildChooser; valid stored
// modes are 0 to 2.
constexpr int kEngineChoices = 3;

} // namespace

ExportPreferencesPanel::ExportPreferencesPanel(UserDefaults& defaults, bool iPhone, bool specialAccess)
    : m_defaults(defaults), m_iPhone(iPhone), m_specialAccess(specialAccess)
{
}

std::shared_ptr<ExportPreferencesPanel> ExportPreferencesPanel::open(View& mainView, UserDefaults& defaults,
                                                                     bool iPhone, bool specialAccess)
{
    auto panel = std::make_shared<ExportPreferencesPanel>(defaults, iPhone, specialAccess);
    panel->build(mainView);
    return panel;
}

void ExportPreferencesPanel::build(View& mainView)
{
    namespace Keys = ExportPreferenceKeys;
    const bool transparent = m_defaults.boolForKey(Keys::transparentBack);
    const bool highRes = m_defaults.boolForKey(Keys::highResExport);
    const bool uhrPossible = m_defaults.boolForKey(Keys::uhrPossible);
    const bool ultra = m_defaults.boolForKey(Keys::ultraHigh);
    const bool noMeta = m_defaults.boolForKey(Keys::dontexportMeta);

    // The extra 90 goes with the ultra row, which is built only when uhrPossible is set.
    double height = uhrPossible ? 470 : 380;
    // The chooser below the last row would otherwise hang outside the panel,
    // where no touch reaches it.
    if (m_specialAccess)
        height = std::max(height, kChooserTop + kChooserHeight + 10);
    m_panel = ExportWidgets::panelBox({ 50, 50, m_iPhone ? 350.0 : 500.0, height }, 0.7);
    View& panel = *m_panel;
    std::weak_ptr<ExportPreferencesPanel> weak = weak_from_this();
    // Both positions leave 10 to the panel's right edge: 300 + 40 of 350 on a phone, 450 + 40 of
    // 500 elsewhere.
    ExportWidgets::closeButton(m_iPhone ? Rect { 300, 10, 40, 40 } : Rect { 450, 10, 40, 40 }, panel, [weak] {
        if (auto self = weak.lock())
            self->close();
    });
    ExportWidgets::label(localized("ExportPrefs1"), { 20, 20, 300, 40 }, 24, panel);

    // Each row is paired with the member that will hold its switch. The vertical place comes from
    // the coordinates, not the list order: ultra at 310 is listed before metadata at 240. The
    // metadata switch reads "export it" while the preference says "don't", hence the negation here
    // and again in toggleMeta.
    const std::vector<std::pair<OptionRow, std::shared_ptr<Switch>*>> rows {
        { { 85, transparent, &ExportPreferencesPanel::toggleTransparent, { { "ExportPrefs2", { 90, 80, 300, 40 }, 14 } } },
          &m_transparent },
        { { 155, highRes, &ExportPreferencesPanel::toggleHr, { { "ExportPrefs3", { 90, 150, 300, 40 }, 14 } } },
          &m_highRes },
        { { 310, ultra, &ExportPreferencesPanel::toggleUltra,
            { { "Pop_Conf11", { 90, 300, 300, 40 }, 14 }, { "Pop_Conf12", { 90, 315, 300, 40 }, 10 } } },
          &m_ultra },
        { { 240, !noMeta, &ExportPreferencesPanel::toggleMeta,
            { { "Pop_Conf16", { 90, 230, 300, 40 }, 14 }, { "Pop_Conf17", { 90, 245, 300, 40 }, 10 } } },
          &m_meta },
    };
    for (const auto& [row, slot] : rows) {
        // Without this row there is no switch to turn the option off, so a value stored earlier is
        // cleared as the panel opens. m_ultra then stays null.
        if (slot == &m_ultra && !uhrPossible) {
            m_defaults.setBool(Keys::ultraHigh, false);
            continue;
        }
        auto toggle = ExportWidgets::switchAt({ 20, row.switchY, 60, 60 }, panel);
        // Set before the action is attached, so showing the stored value cannot reach the handler
        // as a change by the user.
        toggle->setOn(row.on);
        // Copied out because the handler runs long after the local rows are gone.
        const SwitchAction action = row.action;
        toggle->addAction(
            [weak, action](Control& sender) {
                if (auto self = weak.lock())
                    ((*self).*action)(dynamic_cast<Switch*>(&sender));
            },
            ControlEvent::ValueChanged);
        for (const Caption& caption : row.captions)
            ExportWidgets::label(localized(caption.key), caption.frame, caption.size, panel);
        *slot = toggle;
    }

    // Rows and captions are laid out in the same coordinates on every device; the phone's scale
    // and shift act on the panel as a whole, so a new row needs no phone variant.
    if (m_iPhone)
        m_panel->setTransform(
            AffineTransform::makeScale(kPhoneScale, kPhoneScale).concat(AffineTransform::makeTranslation(kPhoneShiftX, kPhoneShiftY)));
    mainView.addSubview(m_panel);
    buildChooser();
}

void ExportPreferencesPanel::buildChooser()
{
    if (!m_specialAccess)
        return;
    long long stored = m_defaults.integerForKey(ExportPreferenceKeys::startMode);
    // A stored 3 or -1 shows auto, index 0. The stored value itself stays as it is until the user
    // picks a segment. This check also keeps the later cast to int in range.
    if (stored < 0 || stored >= kEngineChoices) {
        logWarning("startMode %lld is none of the engines; the chooser shows auto", stored);
        stored = 0;
    }
    m_strip = std::make_shared<ScrollView>(Rect { 0, kChooserTop, 320, kChooserHeight });
    m_strip->setContentSize({ 320, kChooserHeight });
    m_strip->showsHorizontalScrollIndicator = true;
    m_chooser = std::make_shared<SegmentedControl>(std::vector<std::string> { "auto", "metal", "openGL" },
                                                   Rect { 10, 10, 240, 30 });
    m_chooser->setTintColor(Color::grey(0.7f));
    // As with the switches, the selection is set before the action is attached, so opening the
    // panel does not write startMode.
    m_chooser->setSelectedSegmentIndex(static_cast<int>(stored));
    std::weak_ptr<ExportPreferencesPanel> weak = weak_from_this();
    m_chooser->addAction(
        [weak](Control& sender) {
            if (auto self = weak.lock())
                self->MySegmentControlAction(dynamic_cast<SegmentedControl*>(&sender));
        },
        ControlEvent::ValueChanged);
    m_strip->addSubview(m_chooser);
    m_panel->addSubview(m_strip);
}

void ExportPreferencesPanel::toggleTransparent(Switch* sender)
{
    if (sender)
        m_defaults.setBool(ExportPreferenceKeys::transparentBack, sender->isOn());
}

void ExportPreferencesPanel::toggleHr(Switch* sender)
{
    if (sender)
        m_defaults.setBool(ExportPreferenceKeys::highResExport, sender->isOn());
}

void ExportPreferencesPanel::toggleUltra(Switch* sender)
{
    if (sender)
        m_defaults.setBool(ExportPreferenceKeys::ultraHigh, sender->isOn());
}

void ExportPreferencesPanel::toggleMeta(Switch* sender)
{
    // Inverted back for storage: switching metadata off stores true, and the next opening shows
    // the switch off again.
    if (sender)
        m_defaults.setBool(ExportPreferenceKeys::dontexportMeta, !sender->isOn());
}

void ExportPreferencesPanel::MySegmentControlAction(SegmentedControl* sender)
{
    // A negative index means no segment is selected; storing it would give a mode that
    // buildChooser rejects.
    if (sender && sender->selectedSegmentIndex() >= 0)
        m_defaults.setInteger(ExportPreferenceKeys::startMode, sender->selectedSegmentIndex());
}

void ExportPreferencesPanel::close()
{
    // m_panel is null until build() has run. The object and its controls remain after this, for as
    // long as the opener holds the pointer.
    if (m_panel)
        m_panel->removeFromSuperview();
}

} // namespace rodozidi
