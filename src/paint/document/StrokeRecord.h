// One stored stroke: 19 header fields (how it looks and under which symmetry
// it was drawn) followed by its samples, four fields each. Kept as plain
// numbers so the document format needs nothing but the standard library.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <cstddef>
#include <vector>

namespace rodozidi {

// Positions of the header fields.
enum class StrokeField : std::size_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    Size = 3,
    Blur = 4,
    Opacity = 5,
    Glow = 6,
    Shift1 = 7,
    Shift2 = 8,
    Shift3 = 9,
    Brush = 10,
    Layer = 11,
    Eraser = 12,
    Angle = 13,
    ShiftIndex = 14,
    FormatVersion = 15,
    PenFlag = 16,
    PenRecord = 17,
    SymmetryRecord = 18,
};

// Positions inside the symmetry record (field 18).
enum class StrokeSymmetryField : std::size_t {
    Group = 0,
    ColorVar = 1,
    RosetteN = 2,
    RosetteMir = 3,
    SquareRosettes = 4,
    ShapeFlag = 5,
    LocalSymMode = 6,
    LocalSymN = 7,
    LocalSymMir = 8,
    LocalSymPosX = 9,
    LocalSymPosY = 10,
    LocalSymAng = 11,
    LocalSymSubN = 12,
    LocalSymSubR = 13,
};

// One sample as stored: the document position times 100 and the force,
// altitude angle and manual value times 100, all rounded half away from zero.
struct StrokeSample {
    double x { 0 };
    double y { 0 };
    float force { 0 };
    float angle { 0 };
    float manual { 0 };

    bool operator==(const StrokeSample&) const = default;

    // Encodes raw values (document position, force quotient, radians, 0..1).
    static StrokeSample encode(Point position, float force, float angle, float manual);
    // A document position as a replay reads it back from its sample.
    static Point storedPosition(Point position);
};

struct StrokeRecord {
    static constexpr std::size_t kHeaderFields = 19;
    static constexpr std::size_t kScalarFields = 17; // fields 0 to 16
    static constexpr std::size_t kSampleFields = 4;
    static constexpr std::size_t kSymmetryRecordLength = 14;
    static constexpr int kCurrentFormatVersion = 3;

    // Fields 0 to 16 as single-precision numbers (flags 1 or 0).
    std::array<float, kScalarFields> header {};
    // Field 17, the dynamic pen's numbers (a PenRecord's values, 15, 18 or 19
    // of them); a single number in the legacy layout.
    std::vector<float> penRecord;
    // Field 18, the symmetry settings (14 numbers); a single number in the legacy layout.
    std::vector<float> symmetryRecord;
    // Fields from 19 on when the format version is not 0.
    std::vector<StrokeSample> samples;
    // Fields from 19 on in the legacy layout (version 0): plain points, in pairs.
    std::vector<Point> legacyPoints;

    bool operator==(const StrokeRecord&) const = default;

    float& operator[](StrokeField f) { return header[static_cast<std::size_t>(f)]; }
    float operator[](StrokeField f) const { return header[static_cast<std::size_t>(f)]; }

    float formatVersion() const { return (*this)[StrokeField::FormatVersion]; }
    bool isLegacy() const { return formatVersion() == 0; }
    // 19 + 4k, or 19 + the number of points in the legacy layout.
    std::size_t fieldCount() const;
    // Number of samples, in the sense of the record's length.
    std::size_t sampleCount() const { return isLegacy() ? legacyPoints.size() : samples.size(); }

    // Appends one encoded sample (storeNewSample:force:angle:manual:).
    void storeNewSample(Point position, float force, float angle, float manual);
    // The colour class of the stroke's first copy for a group with the given
    // number of colour classes: always in 0..colourCount-1.
    int shiftIndexFor(int colourCount) const;
};

} // namespace rodozidi
