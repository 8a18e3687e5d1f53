// Fonts by the names the screens use, mapped in one table to installed free
// fonts (DejaVu always, Liberation when present). Sizes are in points, which
// are the view tree's units.
#pragma once

#include "platform/core/Geometry.h"

#include <QFont>

#include <string>

namespace rodozidi {

class Font {
public:
    Font() : Font(systemFont(17)) {}

    // An unknown name logs once and gives the system font of that size.
    static Font named(const std::string& name, double size);
    static Font systemFont(double size);
    static Font boldSystemFont(double size);

    const std::string& name() const { return m_name; }
    double pointSize() const { return m_size; }
    const QFont& qfont() const { return m_font; }
    Font withSize(double size) const { return named(m_name, size); }

    // One line of text, unwrapped.
    Size sizeOfText(const std::string& text) const;
    double widthOfText(const std::string& text) const { return sizeOfText(text).width; }
    double lineHeight() const;

    // The installed family a name maps to (for tests and logs).
    static std::string familyFor(const std::string& name);

private:
    Font(std::string name, double size, QFont font) : m_name(std::move(name)), m_size(size), m_font(std::move(font)) {}

    std::string m_name;
    double m_size { 17 };
    QFont m_font;
};

} // namespace rodozidi
