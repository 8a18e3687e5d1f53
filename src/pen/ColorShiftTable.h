// Hue-spread factor per palette slot and colour class. With every factor 1
// the n colour classes spread evenly round the hue circle; with 0.15 they
// stay close to the pen's hue.
#pragma once

#include <array>

namespace rodozidi {

class ColorShiftTable {
public:
    static constexpr int kRows = 14; // 13 tablet slots, or up to 14 phone dots
    static constexpr int kClasses = 4;

    ColorShiftTable() { initialize(); }

    void initialize() { setSpread(1.0); }
    void setSpread(double factor);

    // Out-of-range rows or classes read 1.0 and ignore writes.
    double at(int row, int colorClass) const;
    void set(int row, int colorClass, double factor);

    static bool validRow(int row) { return row >= 0 && row < kRows; }
    static bool validClass(int colorClass) { return colorClass >= 0 && colorClass < kClasses; }

    bool operator==(const ColorShiftTable&) const = default;

private:
    std::array<std::array<double, kClasses>, kRows> m_factors {};
};

// Hue shift in turns of colour class c out of n with the given spread factor:
// c / n × factor. Class 0 never shifts; n below 1 counts as 1.
double colorClassHueShift(int colorClass, int classCount, double factor);

// Colour class of copy i: (i + shiftIndex) mod n, always in 0..n−1;
// n below 1 counts as 1.
int colorClassOfCopy(int copyIndex, int shiftIndex, int classCount);

} // namespace rodozidi
