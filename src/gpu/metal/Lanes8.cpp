/*
 * Decides at run time whether the eight- and sixteen-lane forms may be used, and translates a
 * sampler into the plan the eight-lane code reads. Each width combines a processor check, made
 * once and kept, with a switch that can change at any time. Sixteen lanes also need the eight-lane
 * answer, so switching eight off disables both.
 */
#include "gpu/metal/Lanes8.h"
#include "gpu/metal/Lanes16.h"

#include <atomic>

namespace rodozidi::mtl::wide {

namespace {

#if RODOZIDI_LANES8
__attribute__((target("avx2,fma"))) bool conversionExact()
{
    alignas(32) int words[8];
    alignas(32) float out[8];
    for (int i = 0; i < 256; i += 8) {
        // Each byte sits at bit 8, so the shift and the mask of unorm are tested along with the
        // product.
        for (int j = 0; j < 8; ++j) words[j] = (i + j) << 8;
        _mm256_store_ps(out, unorm<8>(_mm256_load_si256(reinterpret_cast<const __m256i*>(words))));
        for (int j = 0; j < 8; ++j)
            if (out[j] != kUnormToFloat[i + j]) return false;
    }
    return true;
}
#endif

bool processorHasLanes8()
{
#if RODOZIDI_LANES8
    __builtin_cpu_init();
    // The order matters: conversionExact() runs AVX2 instructions, so it may be called only once
    // both features are known to be there.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && conversionExact();
#else
    return false;
#endif
}

std::atomic<bool>& switchedOn()
{
    static std::atomic<bool> on { true };
    return on;
}


bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

} // namespace

bool enabled()
{
    static const bool available = processorHasLanes8();
    return available && switchedOn().load(std::memory_order_relaxed);
}

void setEnabled(bool on) { switchedOn().store(on, std::memory_order_relaxed); }

Plan planOf(const SpanSampler& s)
{
    Plan p;
    p.levelCount = s.levelCount();
    p.weight = s.weight();
    p.bgra = s.bgra();
    p.usable = p.levelCount > 0 && s.linear();
    // Modes other than Repeat become Clamp. Repeat over 256 texels masks, over 3 it takes Nearby.
    auto wrapOf = [](SamplerAddressMode mode, int n) {
        if (mode != SamplerAddressMode::Repeat) return Wrap::Clamp;
        return powerOfTwo(n) ? Wrap::Mask : Wrap::Nearby;
    };
    for (int i = 0; i < p.levelCount; ++i) {
        const SpanSampler::Level& l = s.level(i);
        Level& w = p.level[i];
        w = { l.data, l.width, l.height, l.fwidth, l.fheight, wrapOf(s.addressS(), l.width), wrapOf(s.addressT(), l.height) };
        // One Nearby level narrows the range for the whole plan, as both levels are read at the
        // same coordinates. With n = 3, u just above -0.5 gives index -2 and u just below 1.5
        // gives 3 with neighbour 4, all within [-3, 6).
        if (w.wrapS == Wrap::Nearby) {
            p.lowU = -0.5f;
            p.highU = 1.5f;
        }
        if (w.wrapT == Wrap::Nearby) {
            p.lowV = -0.5f;
            p.highV = 1.5f;
        }
    }
    return p;
}

} // namespace rodozidi::mtl::wide

namespace rodozidi::mtl::wide16 {

namespace {

bool processorHasLanes16()
{
#if RODOZIDI_LANES16
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
        && __builtin_cpu_supports("avx512dq");
#else
    return false;
#endif
}

std::atomic<bool>& switchedOn()
{
    static std::atomic<bool> on { true };
    return on;
}

} // namespace

bool enabled()
{
    static const bool available = processorHasLanes16();
    return available && wide::enabled() && switchedOn().load(std::memory_order_relaxed);
}

void setEnabled(bool on) { switchedOn().store(on, std::memory_order_relaxed); }

} // namespace rodozidi::mtl::wide16
