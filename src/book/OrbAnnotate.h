// The strip under the orbifold count's group display: writes out the sum of
// the costs of the symbols in the row, green when it is 2 and red otherwise,
// and tells its master which it was as soon as the row is set.
#pragma once

#include "book/OrbCost.h"
#include "platform/Font.h"
#include "platform/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace rodozidi {

// What the strip tells the view that holds it (the counting control).
class OrbAnnotateMaster {
public:
    virtual ~OrbAnnotateMaster() = default;
    // The row's symbols cost exactly 2.
    virtual void notifyResult() = 0;
    // They cost something else.
    virtual void notifyFail() = 0;
};

class OrbAnnotate : public View {
public:
    static constexpr double kColumn = 63;

    OrbAnnotate(const Rect& frame, OrbAnnotateMaster* master);

    // The row, read only through the tiles' tags. The sum is computed here,
    // once, and the master told; a missing or empty row shows and tells nothing.
    void setSymbol(std::vector<std::shared_ptr<View>> row);
    const std::vector<std::shared_ptr<View>>& symbol() const { return m_symbol; }
    // The sum on show (none for an empty row).
    const std::optional<OrbSum>& sum() const { return m_sum; }

    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    OrbAnnotateMaster* m_master;
    std::vector<std::shared_ptr<View>> m_symbol;
    std::optional<OrbSum> m_sum;
    Font m_wholeFont;
    Font m_fractionFont;
};

} // namespace rodozidi
