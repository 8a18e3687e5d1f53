// Number texts of the document files: the writers' forms and the readers'
// prefix parsing. Independent of the C locale, so a drawing written under a
// German LC_NUMERIC reads back anywhere.
#pragma once

#include <string>
#include <string_view>

namespace rodozidi::DocumentNumbers {

// "%f": six digits after the point ("0.000000", "-0.250000").
std::string fixed6(double value);
// "%i".
std::string integer(long long value);
// A stored single-precision number: whole values without a point ("3",
// "-1"), others rounded to seven significant digits ("0.3333333"); never an
// exponent. Not-finite values are written as "0".
std::string recordNumber(float value);
// A point coordinate: the shortest plain text that reads back to the same
// double; whole values without a point.
std::string pointCoordinate(double value);
// "NSPoint: {x, y}".
std::string pointText(double x, double y);

// The integer at the start of the text: leading blanks skipped, an optional
// sign, digits; stops at the first other character ("1.000000" reads 1).
// No number reads 0; values beyond the int range are clamped to it.
int intValue(std::string_view text);

// The number at the start of the text, as the readers take it: leading
// blanks, sign, digits, point, digits, exponent. Text that does not start
// with a number reads 0. "nan" gives a NaN, and "inf" or a number too large
// for a float an infinity: values the callers reject.
double doubleValue(std::string_view text);
float floatValue(std::string_view text);

} // namespace rodozidi::DocumentNumbers
