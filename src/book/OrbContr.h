// The orbifold counting control: a palette of ten symbol tiles, from which
// the reader drags copies into a row of at most six; row tiles can be moved
// within the row or dragged out of it. The cost strip above the row writes
// out the sum of the costs, and the group presenter above it names the
// wallpaper group when the sum is 2.
#pragma once

#include "book/OrbAnnotate.h"
#include "book/OrbPresenter.h"
#include "platform/View.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class ImageView;

class OrbContr : public View, public OrbAnnotateMaster {
public:
    static constexpr double kSlot = 63;
    static constexpr double kRowY = 300;
    static constexpr int kRowMax = 6;

    OrbContr(const Rect& frame, bool phone);

    // The tile images of the palette, by tag.
    static std::string imageForTag(OrbSymbolTag tag);

    void placeDigit(const std::string& image, int x, int y, int tag);
    // The row slot a tile with its frame origin at (x, y) would drop into;
    // -1 outside the row or when the row is full.
    int wannabeX(double x, double y) const;
    // Lays the row out with a gap at `slot` (-1: closed up).
    void moveaway(int slot);
    // Orders the row by the tiles' places.
    void sortAgain();
    void annotOff();
    void annotOn();

    void notifyResult() override;
    void notifyFail() override;

    void drawRect(QPainter& painter, const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    // A drag the system takes away ends as a drop outside the row: the tile
    // flies back to the palette, and the strip comes back.
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    const std::vector<std::shared_ptr<ImageView>>& palette() const { return m_palette; }
    const std::vector<std::shared_ptr<ImageView>>& row() const { return m_row; }
    std::vector<OrbSymbolTag> rowTags() const;
    const std::shared_ptr<ImageView>& dragged() const { return m_dragged; }
    bool dragsEnabled() const { return m_dragsEnabled; }

    std::shared_ptr<OrbAnnotate> annotate;
    std::shared_ptr<OrbPresenter> presenter;

private:
    void drop(const TouchSet& touches, const Event& event, bool cancelled);
    static Point translationOf(const View& tile);

    std::vector<std::shared_ptr<ImageView>> m_palette;
    std::vector<std::shared_ptr<ImageView>> m_row;
    std::shared_ptr<ImageView> m_dragged;
    Point m_grip;
    int m_dropSlot { -1 };
    int m_lastDropSlot { -1 };
    Point m_dropTarget;
    bool m_dragsEnabled { true };
};

} // namespace rodozidi
