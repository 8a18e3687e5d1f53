// The marks over an opened pattern-book plate: rotation centres as numbered
// discs, mirrors as solid and glides as dashed lines, class by class in the
// class's colour, each class shown while its toggle button is selected. It
// also fills the sampler's information and header panels for the group.
#pragma once

#include "help/AnotationData.h"
#include "platform/Image.h"
#include "platform/View.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rodozidi {

class Button;

// What the close button of the information panel asks of the sheet that opened the plate.
class SampleCloser {
public:
    virtual ~SampleCloser() = default;
    virtual void deselectSample() = 0;
};

// The WCAG contrast ratio of two colours (1 to 21), from their relative luminances.
double relativeLuminance(double r, double g, double b);
double contrastRatio(double luminanceA, double luminanceB);

// Plate point (x/z, y/z) of a centre triple, in view points of a W by H view.
Point annotationCentre(double x, double y, double z, double width, double height);
// The chord that the line a X + b Y + c = 0 cuts from the circle of radius
// 10 plate units about the plate origin, in view points; none when it misses.
std::optional<std::pair<Point, Point>> annotationChord(double a, double b, double c, double width, double height);

class SymmetryAnnotation final : public View {
public:
    SymmetryAnnotation(const Rect& frame, SampleCloser& closer);

    // Data of the groups (the factory and one method per group).
    std::shared_ptr<AnotationData> createEntry(const double* coords, int count, Color color, const std::string& name,
                                               const std::string& label, int type) const;
    void setDataP1();
    void setDataP2();
    void setDataPM();
    void setDataPG();
    void setDataCM();
    void setDataPMM();
    void setDataPMG();
    void setDataPGG();
    void setDataCMM();
    void setDataP4();
    void setDataP4M();
    void setDataP4G();
    void setDataP3();
    void setDataP3M1();
    void setDataP31M();
    void setDataP6();
    void setDataP6M();

    void setupGroup(int slot);
    void showAnotation(Button* sender);
    void createButtons();

    void setInfo(View* info) { m_info = info; }
    View* info() const { return m_info; }
    void setHeader(View* header) { m_header = header; }
    // The plate under the marks: each mark gets a black or white halo,
    // whichever stands out from the plate beneath it, so that a mark in
    // its class's colour still reads on a plate of the same colour.
    void setPlate(const Image& plate);
    View* header() const { return m_header; }

    void drawRect(QPainter& painter, const Rect& rect) override;

    std::vector<std::shared_ptr<AnotationData>> groupData;
    std::string groupName;
    std::string groupDescription;
    std::string groupHeader;
    bool iPad { false };

private:
    void setData(int plate);
    void rotCenter(QPainter& painter, float x, float y, const std::string& s, Color color, double outline);
    void mirrLine(QPainter& painter, float x1, float y1, float x2, float y2, Color color);
    void glideLine(QPainter& painter, float x1, float y1, float x2, float y2, Color color);
    // The halo that contrasts most with the plate along a segment (a point: p = q).
    QColor haloFor(Point p, Point q) const;
    void halo(QPainter& painter, Point p, Point q, double width) const;

    SampleCloser& m_closer;
    View* m_info { nullptr };
    View* m_header { nullptr };
    QImage m_plate;
};

} // namespace rodozidi
