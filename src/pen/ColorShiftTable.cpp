#include "pen/ColorShiftTable.h"

namespace rodozidi {

void ColorShiftTable::setSpread(double factor)
{
    for (auto& row : m_factors)
        row.fill(factor);
}

double ColorShiftTable::at(int row, int colourClass) const
{
    if (!validRow(row) || !validClass(colourClass))
        return 1.0;
    return m_factors[static_cast<std::size_t>(row)][static_cast<std::size_t>(colourClass)];
}

void ColorShiftTable::set(int row, int colourClass, double factor)
{
    if (!validRow(row) || !validClass(colourClass))
        return;
    m_factors[static_cast<std::size_t>(row)][static_cast<std::size_t>(colourClass)] = factor;
}

double colourClassHueShift(int colourClass, int classCount, double factor)
{
    const int n = classCount < 1 ? 1 : classCount;
    return static_cast<double>(colourClass) / n * factor;
}

int colourClassOfCopy(int copyIndex, int shiftIndex, int classCount)
{
    const long long n = classCount < 1 ? 1 : classCount;
    const long long sum = static_cast<long long>(copyIndex) + shiftIndex;
    const long long c = ((sum % n) + n) % n;
    return static_cast<int>(c);
}

} // namespace rodozidi
