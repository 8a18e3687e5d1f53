/*
 * Computes what is needed to draw the sample stroke as a row of brush stamps. The pen size becomes
 * mysize through brushScale, which then sets the texture size and, with the segment length and the
 * brush's density, the number of stamps. Positions go from table through point to backBufferPoint,
 * and stampAngle feeds stampQuad for brushes drawn as quads. For opacity, engineStamp describes
 * the live stroke, previewStampAlpha adapts it to the preview's spacing, and stampColour
 * multiplies it into the colour. The functions keep no state between calls.
 */
#include "pen/PreviewStroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi::PreviewStroke {

// The point (416.4, 133.2) stands twice in a row, at 70 and 71, where two curves meet. That
// segment has length 0, so code that works on segments must cope with a missing direction.
const std::array<Point, kPointCount>& table()
{
    static const std::array<Point, kPointCount> points { {
        { 340.8, 138 }, { 348.0853, 135.6202 }, { 354.9949, 133.9319 }, { 361.5325, 132.8846 },
        { 367.7022, 132.4289 }, { 373.5081, 132.517 }, { 378.9549, 133.1022 }, { 384.0475, 134.1396 },
        { 388.791, 135.5853 }, { 393.1909, 137.3969 }, { 397.253, 139.5334 }, { 400.9832, 141.9552 },
        { 404.3881, 144.624 }, { 407.4741, 147.5031 }, { 410.2483, 150.5568 }, { 412.7179, 153.7511 },
        { 414.8904, 157.0533 }, { 416.7737, 160.432 }, { 418.3758, 163.8572 }, { 419.7052, 167.3004 },
        { 420.7707, 170.7344 }, { 421.5811, 174.1332 }, { 422.1459, 177.4725 }, { 422.4745, 180.7292 },
        { 422.577, 183.8816 }, { 422.4635, 186.9093 }, { 422.1444, 189.7935 }, { 421.6306, 192.5166 },
        { 420.9331, 195.0624 }, { 420.0633, 197.4161 }, { 419.0329, 199.5643 }, { 417.8538, 201.495 },
        { 416.5382, 203.1975 }, { 415.0988, 204.6626 }, { 413.5484, 205.8822 }, { 411.9, 206.85 },
        { 410.1672, 207.5607 }, { 408.3636, 208.0107 }, { 406.5033, 208.1975 }, { 404.6007, 208.1201 },
        { 402.6702, 207.7789 }, { 400.7269, 207.1757 }, { 398.7859, 206.3136 }, { 396.8628, 205.1971 },
        { 394.9732, 203.8321 }, { 393.1334, 202.2259 }, { 391.3597, 200.3872 }, { 389.6688, 198.3259 },
        { 388.0777, 196.0535 }, { 386.6035, 193.5828 }, { 385.264, 190.9279 }, { 384.0769, 188.1045 },
        { 383.0604, 185.1294 }, { 382.233, 182.0209 }, { 381.6133, 178.7988 }, { 381.2205, 175.4841 },
        { 381.0739, 172.0992 }, { 381.1931, 168.668 }, { 381.598, 165.2157 }, { 382.3089, 161.7689 },
        { 383.3463, 158.3555 }, { 384.7309, 155.0049 }, { 386.4839, 151.7479 }, { 388.6267, 148.6164 },
        { 391.181, 145.644 }, { 394.1688, 142.8657 }, { 397.6123, 140.3175 }, { 401.5341, 138.0371 },
        { 405.9572, 136.0636 }, { 410.9047, 134.4373 }, { 416.4, 133.2 }, { 416.4, 133.2 },
        { 422.7544, 132.5703 }, { 428.5858, 132.7255 }, { 433.9181, 133.5677 }, { 438.7751, 135.0029 },
        { 443.1804, 136.9417 }, { 447.1574, 139.2988 }, { 450.7294, 141.9932 }, { 453.9194, 144.9484 },
        { 456.7503, 148.0918 }, { 459.2448, 151.3555 }, { 461.4253, 154.6757 }, { 463.3142, 157.9928 },
        { 464.9336, 161.2517 }, { 466.3055, 164.4014 }, { 467.4516, 167.3953 }, { 468.3935, 170.1911 },
        { 469.1525, 172.7507 }, { 469.75, 175.0404 }, { 470.2069, 177.0306 }, { 470.544, 178.6963 },
        { 470.782, 180.0165 }, { 470.9415, 180.9747 }, { 471.0426, 181.5584 }, { 471.1054, 181.7598 },
        { 471.15, 181.575 }, { 471.196, 181.0047 }, { 471.2629, 180.0536 }, { 471.3702, 178.731 },
        { 471.5371, 177.0503 }, { 471.7824, 175.0291 }, { 472.1251, 172.6896 }, { 472.5837, 170.0579 },
        { 473.1767, 167.1647 }, { 473.9224, 164.045 }, { 474.8388, 160.7377 }, { 475.9438, 157.2865 },
        { 477.2552, 153.739 }, { 478.7904, 150.1474 }, { 480.5668, 146.5679 }, { 482.6016, 143.0611 },
        { 484.9117, 139.692 }, { 487.5138, 136.5299 }, { 490.4247, 133.648 }, { 493.6607, 131.1244 },
        { 497.238, 129.0409 }, { 501.1727, 127.4841 }, { 505.4807, 126.5445 }, { 510.1776, 126.317 },
        { 515.2789, 126.9011 }, { 520.8, 128.4 },
    } };
    return points;
}

Point point(int k)
{
    // Indices outside the table give its first or last point. Point 0 is (340.8 − 310, 138 − 70) =
    // (30.8, 68).
    return table()[static_cast<std::size_t>(std::clamp(k, 0, kPointCount - 1))] - kTableOffset;
}

Point backBufferPoint(Point q)
{
    // The table's x values, 340.8 to 520.8, end up between 91.6 and 451.6, which leaves room for
    // the stamps' width inside the 512-pixel buffer.
    return { 2 * q.x + 30, 2 * q.y + 30 };
}

// The rows fill Brush by position, so a field added or moved in the struct shifts the meaning of
// each value here. Rows with a twist have rotateMix 0: their stamps keep one fixed angle whatever
// way the stroke runs.
Brush brush(int brushNumber)
{
    constexpr float kTwist35 = 0.61086524f;
    constexpr float kTwist30 = 0.5235988f;
    // The engine's 1.1 / 1.5 of the pen size times the 1.1 by which the nib fills its texture,
    // about 0.807.
    constexpr float kNib = 1.21f / 1.5f;
    switch (brushNumber) {
    case 1:
        return { "Brush8.png", "Brush8Blur.png", 1, 1, 1, 0, false, 1, kNib, 1 };
    case 2:
        return { "Brush7.png", "Brush7Blur.png", 1, 1, 1, 0, false, 1, kNib, 4 };
    case 3:
        return { "Brush9.png", "Brush9Blur.png", 1, 0, 1, 0, false, 1, kNib, 2 };
    case 4:
        return { "Brush10.png", "Brush10Blur.png", 1, 0, 5, kTwist35, false, 6, kNib, 2 };
    case 5:
        return { "Brush11.png", "Brush11Blur.png", 1, 0, 4, kTwist35, false, 6, kNib, 2 };
    case 6:
        return { "Brush13.png", "Brush13Blur.png", 1, 0, 4, kTwist35, false, 6, kNib, 2 };
    case 7:
        return { "Brush14.png", "Brush14Blur.png", 1, 0, 4, kTwist35, false, 6, kNib, 2 };
    case 8:
        return { "Brush15.png", "Brush15Blur.png", 1, 0, 4, kTwist35, false, 6, kNib, 2 };
    case 9:
        return { "Brush16.png", "Brush16Blur.png", 1, 0, 4, kTwist35, false, 6, kNib, 2 };
    case 10:
        return { "Brush17.png", "Brush17Blur.png", 1, 0, 4, kTwist30, false, 6, kNib, 2 };
    default: {
        // The particle; a number without a row (the gem brush) draws it as quads.
        Brush particle { "Sprite2.png", "qParticle2.png", 0.5f, 0, 1, 0, true };
        particle.pointSprite = brushNumber == 0;
        particle.engineSamples = brushNumber == 0 ? 1 : 2;
        return particle;
    }
    }
}

float brushScale(float penSize, double rodozidiScale)
{
    const double scale = rodozidiScale > 0 ? rodozidiScale : 1.0;
    const float m = static_cast<float>(penSize / scale);
    // stampCount divides by this value, so it must stay above 0. NaN needs its own test because it
    // is not below 0.02.
    return m < 0.02f || std::isnan(m) ? 0.02f : m;
}

TextureSize textureSize(int softWidth, int softHeight, float mysize)
{
    TextureSize t { 2 * softWidth, 2 * softHeight, 1 };
    for (float threshold : { 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f }) {
        // The thresholds fall, so the first one not undercut ends the halving. A soft image 64
        // wide with mysize 0.2 starts at 128, passes 0.5 and 0.25, and ends at 32 with factor 4. A
        // mysize of exactly 0.5 keeps the full size.
        if (!(mysize < threshold))
            break;
        t.width /= 2;
        t.height /= 2;
        t.factor *= 2;
    }
    return t;
}

int stampCount(Point a, Point b, float mysize, float density)
{
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    // A segment 10 long with mysize 0.5 gives 10 / 1.5, rounded up to 7 stamps; density 5 makes
    // that 35.
    float n = std::ceil(std::sqrt(dx * dx + dy * dy) / (3.0f * mysize));
    if (n < 1)
        n = 1;
    // The minimum of 1 is applied before the density, so a segment of length 0 still gets 4 stamps
    // at density 4.
    n = std::trunc(n * density);
    return static_cast<int>(std::clamp(n, 0.0f, static_cast<float>(kMaxStampsPerSegment)));
}

double stampAngle(double phi, const Brush& b)
{
    const double w = b.rotateMix;
    // With rotateMix 1 the stamp follows phi; with 0 the phi term vanishes and pi/4 plus the twist
    // remains. The quarter pi is taken off because stampQuad points a corner, not an edge, towards
    // the angle: at pi/4 the square's sides are level and upright.
    return w * phi + (1 - w) * std::numbers::pi / 2 - std::numbers::pi / 4 + b.twist;
}

std::array<QuadVertex, 6> stampQuad(float x, float y, float pointSize, double theta, double sign)
{
    const double h = pointSize / 2.0;
    // C and S lead from the centre to the (0,0) corner; the other corners are quarter turns of
    // that offset. For theta 0 and pointSize 10 they lie at (5, 0), (0, −5), (0, 5) and (−5, 0)
    // from the centre. A sign of −1 swaps the two middle corners, which mirrors the texture.
    const float C = static_cast<float>(h * std::cos(theta)), S = static_cast<float>(h * std::sin(theta));
    const float Cs = static_cast<float>(C * sign), Ss = static_cast<float>(S * sign);
    return { {
        { x + C, y + S, 0, 0 },
        { x + Ss, y - Cs, 1, 0 },
        { x - Ss, y + Cs, 0, 1 },
        { x - Ss, y + Cs, 0, 1 },
        { x + Ss, y - Cs, 1, 0 },
        { x - C, y - S, 1, 1 },
    } };
}

EngineStamp engineStamp(float penAlpha, float penSize, double rodozidiScale, const Brush& brush)
{
    const double scale = rodozidiScale > 0 ? rodozidiScale : 1.0;
    // The engine's stamp size and spacing for the pen size.
    const double size = std::max(static_cast<double>(penSize), 0.01) * 1.1 / 1.5;
    const float spacing = static_cast<float>(std::sqrt(static_cast<float>(size * 5)) / (scale * 3) / brush.density);
    const float a = std::clamp(penAlpha, 0.0f, 1.0f);
    // Opacity rises with the power 1.5 and never reaches 0: 0.25 gives about 0.125, 0 gives 0.0002
    // and 1 gives 1.
    const float a1 = std::sqrt(a * a * a) * 0.9998f + 0.0002f;
    // spacing was divided by the scale, so multiplying by it here cancels it out of the opacity.
    // The spacing used is the one before the sample limit below, so sparse samples widen the gaps
    // without making the stamps stronger.
    const float a2 = a1 * (spacing / static_cast<float>(size)) * 0.7f * static_cast<float>(scale);
    // Its samples lie 6·size / (samples × density) apart; it stamps at most
    // once per sample.
    const double samples = brush.engineSamples * (brush.pointSprite ? scale : 1.0) * brush.density;
    // For pen size 1, scale 1 and density 1, spacing is about 0.64, but a brush with one sample
    // per stamp length has samples 4.4 apart, and the larger value wins.
    const float sampleSpacing = static_cast<float>(6 * size / samples);
    return { std::min(a2 * brush.alphaCorrect, 1.0f), std::max(spacing, sampleSpacing) };
}

float previewStampAlpha(const EngineStamp& engine, float distance)
{
    // Without a positive distance and spacing the exponent below has no meaning, so the engine's
    // opacity is used as it is. With opacity 0.5 and a distance of twice the spacing, the result
    // is 1 − 0.5² = 0.75.
    if (!(distance > 0) || !(engine.spacing > 0) || engine.alpha >= 1)
        return std::clamp(engine.alpha, 0.0f, 1.0f);
    // n engine stamps let (1 − α)^n through; the preview covers the same
    // length with distance / spacing as many.
    return static_cast<float>(1 - std::pow(1 - static_cast<double>(engine.alpha), distance / engine.spacing));
}

StampColour stampColour(double r, double g, double b, float alpha, bool glow)
{
    float a = alpha;
    if (r == 0 && g == 0 && b == 0)
        r = g = b = 0.1;
    // The lift comes before the multiplication below, so the colour channels grow with it: 0.5
    // becomes 0.565, and even 0 becomes 0.13.
    if (glow)
        a = 1 - (1 - a) * 0.87f;
    return { static_cast<float>(r) * a, static_cast<float>(g) * a, static_cast<float>(b) * a, a };
}

bool rateLimited(double lastRedraw, double now)
{
    // Squaring drops the sign, so a request slightly earlier than the last redraw is limited too.
    // The limit is a difference of about 0.055.
    const double d = lastRedraw - now;
    return d * d < kRateLimitSquared;
}

} // namespace rodozidi::PreviewStroke
