// The tile handed to the companion deformation app: its symmetry ("type")
// and a JPEG of it ("tileimage") go into the shared suite, then the
// companion is opened one second later when the desktop has a handler for
// its scheme (asked without a shell), else its web page opens.
#pragma once

#include <QImage>

#include <string>

namespace rodozidi {

class OutsideLinks;
class UserDefaults;

struct CompanionOptions {
    bool iPadPro { false };
    bool iPhone { false };
    // Pixels per point of the screen.
    double screenScale { 1.0 };
};

class CompanionHandoff {
public:
    static constexpr const char* kTypeKey = "type";
    static constexpr const char* kImageKey = "tileimage";
    static constexpr double kOpenDelay = 1.0;

    // The process's URL opener (UrlOpener::shared) asks and opens, also when
    // the deferred opening runs after this object is gone.
    CompanionHandoff(UserDefaults& suite, OutsideLinks& links);

    // False when there is no tile (nothing is written then).
    bool handOff(const QImage& tile, const std::string& type, const CompanionOptions& options);

    // The URL the companion is opened with.
    std::string companionURL() const;

private:
    UserDefaults& m_suite;
    OutsideLinks& m_links;
};

// imageWithImage:scaledByFactor:: the image's size in points times the
// factor, drawn at the screen's scale.
QImage imageWithImage(const QImage& image, double factor, double screenScale = 1.0);

} // namespace rodozidi
