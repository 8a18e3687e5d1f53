// A row of segments, one of them selected. A tap on a segment selects it and
// sends value-changed; setting the index from code sends nothing.
#pragma once

#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <string>
#include <vector>

namespace rodozidi {

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const std::vector<std::string>& titles = {}, const Rect& frame = {});

    int numberOfSegments() const { return static_cast<int>(m_segments.size()); }
    void insertSegment(const std::string& title, int index);
    void removeAllSegments();
    void setTitle(const std::string& title, int segment);
    std::string titleForSegment(int segment) const;
    void setImage(const Image& image, int segment);
    void setEnabledForSegment(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;

    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    // A momentary control shows the touched segment only while touched.
    bool momentary { false };
    Color tintColor() const { return m_tintColor; }
    void setTintColor(Color color);
    void setFont(const Font& font);

    // The segment under a point of the bounds, or kNoSegment.
    int segmentAt(Point point) const;

    bool beginTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    struct Segment {
        std::string title;
        Image image;
        bool enabled { true };
    };
    std::vector<Segment> m_segments;
    int m_selected { kNoSegment };
    int m_touched { kNoSegment };
    Font m_font { Font::systemFont(13) };
    Color m_tintColor { 0, 0.478f, 1, 1 };
};

} // namespace rodozidi
