/*
 * Guarded access to the spread factors, and the arithmetic from copy number to colour class to hue
 * shift in turns.
 */
#include "pen/ColorShiftTable.h"

namespace rodozidi {

void ColorShiftTable::setSpread(double factor)
{
    for (auto& row : m_factors)
        row.fill(factor);
}

double ColorShiftTable::at(int row, int colorClass) const
{
    if (!validRow(row) || !validClass(colorClass))
        return 1.0;
    return m_factors[static_cast<std::size_t>(row)][static_cast<std::size_t>(colorClass)];
}

void ColorShiftTable::set(int row, int colorClass, double factor)
{
    if (!validRow(row) || !validClass(colorClass))
        return;
    m_factors[static_cast<std::size_t>(row)][static_cast<std::size_t>(colorClass)] = factor;
}

double colorClassHueShift(int colorClass, int classCount, double factor)
{
    const int n = classCount < 1 ? 1 : classCount;
    return static_cast<double>(colorClass) / n * factor;
}

int colorClassOfCopy(int copyIndex, int shiftIndex, int classCount)
{
    const long long n = classCount < 1 ? 1 : classCount;
    const long long sum = static_cast<long long>(copyIndex) + shiftIndex;
    // The remainder of a negative sum is negative in C++, so n is added before the second
    // remainder: copy 0 with shift −1 and n 4 gives −1, then 3. The long long sum cannot overflow.
    const long long c = ((sum % n) + n) % n;
    return static_cast<int>(c);
}

} // namespace rodozidi
