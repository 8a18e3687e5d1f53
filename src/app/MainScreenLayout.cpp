/*
 * Builds the main screen's widgets from JSON in a single pass over one form's entries. Each entry
 * is checked, made according to its kind, stored under its name and hung under its parent, or kept
 * as a root. Parents and alias targets are looked up among the names stored so far, so the data
 * must list them before the entries that refer to them. Commands are only recorded as text beside
 * the widget's name; no event is connected here.
 */
#include "app/MainScreenLayout.h"

#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Slider.h"
#include "platform/View.h"
#include "platform/core/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rodozidi {

namespace {

// A missing frame, or one that is not an array, reads as an empty array and fails the same size
// test. Four elements of which one is not a number still pass, with that one read as 0.
std::optional<Rect> frameOf(const QJsonObject& entry)
{
    const QJsonArray f = entry.value("frame").toArray();
    if (f.size() != 4)
        return std::nullopt;
    return Rect { f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble() };
}

// Serves buttons and groups alike. Image names are noted in images whether or not the picture
// loads. The colours, font and border are set only with a title, so a button with just an image
// keeps the look it was created with.
std::shared_ptr<View> makeButton(const QJsonObject& entry, const Rect& frame, std::vector<std::string>& images)
{
    auto button = Button::create();
    button->setFrame(frame);
    const std::string image = entry.value("image").toString().toStdString();
    if (!image.empty()) {
        images.push_back(image + ".png");
        button->setImage(Image::named(image + ".png"), ControlState::Normal);
    }
    // A toggle shows its state with an image of its own.
    const std::string selected = entry.value("selected").toString().toStdString();
    if (!selected.empty()) {
        images.push_back(selected + ".png");
        button->setImage(Image::named(selected + ".png"), ControlState::Selected);
    }
    const std::string title = entry.value("title").toString().toStdString();
    if (!title.empty()) {
        button->setTitle(title, ControlState::Normal);
        button->setTitleColor(Color::grey(0.85f), ControlState::Normal);
        button->setTitleColor(Color(0.3f, 0.8f, 1.0f), ControlState::Selected);
        button->setTitleFont(Font::boldSystemFont(13));
        button->setBackgroundColor(Color::grey(0.12f, 0.9f));
        button->setCornerRadius(5);
        button->setBorderWidth(1);
        button->setBorderColor(Color::grey(0.35f));
    }
    return button;
}

// Each default applies on its own: an entry that gives only a max of 40 runs from 0 to 40 and
// starts at 0.5.
std::shared_ptr<View> makeSlider(const QJsonObject& entry, const Rect& frame)
{
    auto slider = View::make<Slider>(frame);
    slider->setMinimumValue(static_cast<float>(entry.value("min").toDouble(0)));
    slider->setMaximumValue(static_cast<float>(entry.value("max").toDouble(1)));
    slider->setValue(static_cast<float>(entry.value("value").toDouble(0.5)));
    return slider;
}

} // namespace

MainScreenLayout MainScreenLayout::fromBundle(Form form, const Provided& provided)
{
    const auto text = Bundle::contentsOfResource("MainScreen", "json");
    if (!text) {
        logError("The main screen's layout MainScreen.json is missing from the bundle");
        return {};
    }
    return fromText(*text, form, provided);
}

MainScreenLayout MainScreenLayout::fromText(const std::string& json, Form form, const Provided& provided)
{
    MainScreenLayout layout;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (!doc.isObject()) {
        logError("The main screen's layout cannot be read: %s", error.errorString().toUtf8().constData());
        return layout;
    }
    // A form without its list gives an empty array, so the result is an empty layout with nothing
    // logged.
    const QJsonArray entries = doc.object().value(form == Form::Phone ? "phone" : "tablet").toArray();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const std::string name = entry.value("name").toString().toStdString();
        const std::string kind = entry.value("kind").toString().toStdString();
        // The first entry to be stored keeps the name, and aliases obey this too. An entry dropped
        // further down has not claimed its name, so a later one may still use it.
        if (name.empty() || layout.m_views.contains(name)) {
            logWarning("Main screen layout: an entry without a name or with a name used twice (%s) is left out",
                       name.c_str());
            continue;
        }
        // Both names share one widget, so the alias's own frame, tag, parent and commands are not
        // read. An alias whose target is not stored yet is dropped without a warning.
        if (kind == "alias") {
            // A second outlet name for a widget already made.
            if (auto target = layout.view(entry.value("of").toString().toStdString()))
                layout.m_views[name] = target;
            continue;
        }
        const std::optional<Rect> frame = frameOf(entry);
        if (!frame) {
            logWarning("Main screen layout: %s has no frame of four numbers; left out", name.c_str());
            continue;
        }
        std::shared_ptr<View> view;
        if (kind == "button" || kind == "group")
            view = makeButton(entry, *frame, layout.m_images);
        else if (kind == "slider")
            view = makeSlider(entry, *frame);
        else if (kind == "image") {
            const std::string image = entry.value("image").toString().toStdString() + ".png";
            layout.m_images.push_back(image);
            auto imageView = View::make<ImageView>(*frame);
            imageView->setImage(Image::named(image));
            imageView->setContentMode(ContentMode::ScaleAspectFit);
            imageView->userInteractionEnabled = false;
            view = imageView;
        } else if (kind == "view" || kind == "panel") {
            // Only these two kinds look at the caller's views, and a null one counts as not given.
            // The frame is set afterwards because a given view arrives with its own.
            const auto given = provided.find(name);
            view = given != provided.end() && given->second ? given->second : View::make<View>(*frame);
            view->setFrame(*frame);
        } else {
            logWarning("Main screen layout: %s is of the unknown kind \"%s\"; left out", name.c_str(), kind.c_str());
            continue;
        }
        // A view from the caller also has its tag replaced, by 0 if the entry names none.
        view->tag = entry.value("tag").toInt(0);
        // This comes after the widget is made, so it overrides the grey of a titled button.
        if (const QJsonArray bg = entry.value("background").toArray(); bg.size() == 4)
            view->setBackgroundColor(Color(static_cast<float>(bg[0].toDouble()), static_cast<float>(bg[1].toDouble()),
                                           static_cast<float>(bg[2].toDouble()), static_cast<float>(bg[3].toDouble())));
        layout.m_views[name] = view;
        const std::string parent = entry.value("parent").toString().toStdString();
        // An empty parent never matches, since no empty name is stored. A child listed before its
        // parent becomes a root and stays one when the parent follows.
        if (auto p = layout.view(parent))
            p->addSubview(view);
        else {
            if (!parent.empty())
                logWarning("Main screen layout: the parent %s of %s comes later or not at all", parent.c_str(),
                           name.c_str());
            layout.m_roots.push_back(view);
        }
        Wiring wiring { name, entry.value("action").toString().toStdString(), entry.value("down").toString().toStdString(),
                        entry.value("up").toString().toStdString() };
        if (!wiring.action.empty() || !wiring.down.empty() || !wiring.up.empty())
            layout.m_wiring.push_back(std::move(wiring));
    }
    return layout;
}

std::shared_ptr<View> MainScreenLayout::view(const std::string& name) const
{
    const auto it = m_views.find(name);
    return it == m_views.end() ? nullptr : it->second;
}

} // namespace rodozidi
