/*
 * Holds a texture's mip levels in CPU memory, four bytes per texel, and tracks when and where they
 * were written. Levels of 1 MiB and more are mapped by mmap, smaller ones come from calloc, and
 * m_mapped records which, because freeing, clearing and page advice depend on it. Asking for
 * writable texels raises m_version, while noted writes raise a second counter and mark cells that
 * takeWritten hands out. Mip levels are made from the top down, since one level is the source of
 * the next, and this marks no cells. Grey quads are made on demand and kept until m_version moves.
 */
#include "gpu/metal/Texture.h"

#include "gpu/metal/GreyQuads.h"
#include "gpu/metal/WorkerPool.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rodozidi::mtl {

namespace {

// Levels of this size and more get pages of their own.
constexpr size_t kMappedBytes = size_t { 1 } << 20;

// Both sides are widened before they are multiplied: 32768 x 32768 texels take 4 GiB, which int
// arithmetic could not hold.
size_t levelBytes(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }

// Large levels sit on huge-page boundaries, so that those asked to
// (useHugePages) can be backed by huge pages.
constexpr size_t kHugePage = size_t { 2 } << 20;

// Returns zero-filled private pages, or null on failure. From 2 MiB up, one huge page more than
// needed is mapped, so that a 2 MiB boundary with the full byte count behind it is sure to lie
// inside.
uint8_t* mapZeroed(size_t bytes)
{
    const size_t padded = bytes >= kHugePage ? bytes + kHugePage : bytes;
    void* p = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null. Turning it into null lets the
    // constructor test mmap and calloc results alike.
    if (p == MAP_FAILED) return nullptr;
    if (padded == bytes) return static_cast<uint8_t*>(p);
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    // Rounds up to a multiple of 2 MiB: a start of 0x300000 gives 0x400000, and the 1 MiB in front
    // is unmapped. A start already on a boundary stays where it is.
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t { kHugePage } - 1);
    if (aligned > start) ::munmap(p, aligned - start);
    const uintptr_t end = aligned + bytes, mappedEnd = start + padded;
    if (mappedEnd > end) ::munmap(reinterpret_cast<void*>(end), mappedEnd - end);
    return reinterpret_cast<uint8_t*>(aligned);
}

// mapped must be the flag stored when the level was made, as mmap pages cannot go to free nor a
// calloc block to munmap. The length is worked out again from the level's sides, so these must not
// change after construction.
void release(const Texture::Level& level, bool mapped)
{
    if (mapped) ::munmap(level.data, levelBytes(level.width, level.height));
    else std::free(level.data);
}

} // namespace


// Texels reach the shaders with 11 significant bits, cut toward zero, as
// OpenGL ES texture units on Mesa deliver them; shading from the same values
// keeps both engines' brush stamps byte for byte alike.
const float kUnormToFloat[256] = {
#define R(i) texelPrecision(static_cast<float>(i) / 255.0f)
#define R4(i) R(i), R(i + 1), R(i + 2), R(i + 3)
#define R16(i) R4(i), R4(i + 4), R4(i + 8), R4(i + 12)
#define R64(i) R16(i), R16(i + 16), R16(i + 32), R16(i + 48)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R16
#undef R4
#undef R
};

// A value outside the enum leaves the switch too and is named "Invalid".
const char* pixelFormatName(PixelFormat f)
{
    switch (f) {
    case PixelFormat::RGBA8Unorm: return "RGBA8Unorm";
    case PixelFormat::BGRA8Unorm: return "BGRA8Unorm";
    case PixelFormat::Invalid: break;
    }
    return "Invalid";
}

// Halves the longer side until it is 1: 300 x 200 goes 300, 150, 75, 37, 18, 9, 4, 2, 1, which
// makes 9 levels. A longer side of zero or less skips the loop and gives 1.
int TextureDescriptor::mipmapLevelCount() const
{
    if (!mipmapped) return 1;
    int side = std::max(width, height);
    int levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

// Columns and rows round up so that a partial cell at the right or bottom edge has an entry: 130 x
// 64 texels give 3 columns and 1 row. m_cells is sized from m_columns and m_rows, which must
// therefore stay declared before it.
CellMask::CellMask(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_columns((width + kCell - 1) / kCell)
    , m_rows((height + kCell - 1) / kCell)
    , m_cells(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0)
{
}

// Marks whole cells, however little of them the clipped box touches. x1 and y1 are exclusive,
// hence the - 1: x from 60 to 64 touches column 0 alone, 60 to 65 touches columns 0 and 1.
void CellMask::mark(const PixelBox& box)
{
    const PixelBox b = box.clipped(m_width, m_height);
    if (b.empty()) return;
    for (int r = b.y0 / kCell; r <= (b.y1 - 1) / kCell; ++r)
        for (int c = b.x0 / kCell; c <= (b.x1 - 1) / kCell; ++c) {
            uint8_t& cell = m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_columns) + static_cast<size_t>(c)];
            // Counts a cell on its first marking only, so that empty() and all() can answer from
            // m_marked without a scan.
            m_marked += cell == 0;
            cell = 1;
        }
}

// Cell indices mean the same place only in masks of equal size, since the column count sets where
// a row starts. A mask of another size marks everything here even when it is empty itself.
void CellMask::unite(const CellMask& other)
{
    if (other.m_width != m_width || other.m_height != m_height) {
        markAll();
        return;
    }
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (other.m_cells[i] && !m_cells[i]) {
            m_cells[i] = 1;
            ++m_marked;
        }
}

// Runs are not joined from one row of cells to the next, so the boxes are disjoint and at most one
// cell high. In a mask 250 texels wide, marked columns 0, 1 and 3 give x 0 to 128 and 192 to 250,
// the last shortened by the clip.
std::vector<PixelBox> CellMask::boxes() const
{
    std::vector<PixelBox> out;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns;) {
            const uint8_t* row = m_cells.data() + static_cast<size_t>(r) * static_cast<size_t>(m_columns);
            if (!row[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m_columns && row[end]) ++end;
            out.push_back(PixelBox { c * kCell, r * kCell, end * kCell, (r + 1) * kCell }.clipped(m_width, m_height));
            c = end;
        }
    return out;
}

// A box that clips to nothing still raises the write counter, but leaves the zero flag and the
// mask as they were. The mask is not atomic, so marking takes the lock.
void Texture::noteWritten(const PixelBox& box)
{
    if (!box.clipped(m_width, m_height).empty()) m_level0Zero.store(false, std::memory_order_release);
    m_notedWrites.fetch_add(1, std::memory_order_acq_rel);
    std::lock_guard lock(m_writtenMutex);
    m_written.mark(box);
}

// A box on a lower level is not scaled up to level 0 but widened to all of it. Such a write
// therefore also ends knownZero().
void Texture::noteWrittenLevel(int level, const PixelBox& box)
{
    if (level == 0) noteWritten(box);
    else noteWrittenAll();
}

// The lock is held while the quads are made, so callers on other threads wait and share one
// result. The version is read before the making: if levelData is called meanwhile, the stored
// number is already behind and the next call makes them again.
std::shared_ptr<const GreyQuads> Texture::greyQuads() const
{
    std::lock_guard lock(m_derivedMutex);
    const uint64_t version = m_version.load(std::memory_order_acquire);
    // Version 0 is a real version, so the flag is needed to tell "never made" from "made at
    // version 0". It also lets a null result be kept instead of being worked out on each call.
    if (!m_greyQuadsMade || m_greyQuadsVersion != version) {
        m_greyQuads = GreyQuads::make(*this);
        m_greyQuadsVersion = version;
        m_greyQuadsMade = true;
    }
    return m_greyQuads;
}

// Leaves an unmarked mask of the same size behind, so a write is reported to one taker only. The
// wait comes before the lock; the other way round, a noteWritten on another thread would be held
// up for the whole wait.
CellMask Texture::takeWritten()
{
    m_use.awaitUnused(); // what committed commands write counts too
    std::lock_guard lock(m_writtenMutex);
    return std::exchange(m_written, CellMask(m_width, m_height));
}

// Sides below 1 become 1 and an Invalid format becomes RGBA8Unorm, so there is at least one level
// with one texel. Level 0 starts out as known zeros and yet as written all over, so that the first
// taker covers the whole texture.
Texture::Texture(const TextureDescriptor& d)
    : m_width(std::max(1, d.width))
    , m_height(std::max(1, d.height))
    , m_format(d.pixelFormat == PixelFormat::Invalid ? PixelFormat::RGBA8Unorm : d.pixelFormat)
    , m_usage(d.usage)
{
    TextureDescriptor sized = d;
    sized.width = m_width;
    sized.height = m_height;
    const int count = sized.mipmapLevelCount();
    int w = m_width, h = m_height;
    for (int i = 0; i < count; ++i) {
        Level level { w, h, nullptr };
        // Untouched levels stay on the kernel's zero pages: large ones are
        // mapped on their own, so that a clear can give the pages back.
        const size_t bytes = levelBytes(w, h);
        const bool mapped = bytes >= kMappedBytes;
        // Both sources deliver zeroed memory, which is what allows m_level0Zero to start as true.
        level.data = mapped ? mapZeroed(bytes) : static_cast<uint8_t*>(std::calloc(bytes, 1));
        if (!level.data) {
            // The destructor does not run when the constructor throws, so the levels made so far
            // are released by hand.
            for (size_t i = 0; i < m_levels.size(); ++i) release(m_levels[i], m_mapped[i]);
            throw std::bad_alloc();
        }
        m_levels.push_back(level);
        m_mapped.push_back(mapped);
        // Sides round down but stop at 1, so the shorter one waits for the longer: 5 x 2 is
        // followed by 2 x 1 and 1 x 1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    m_written = CellMask(m_width, m_height);
    m_written.markAll();
}

namespace {

DispatchQueue& prefaultQueue()
{
    static const std::shared_ptr<DispatchQueue> queue = [] {
        // The first task gives the thread it runs on a nice value of 10. On Linux, PRIO_PROCESS
        // with a thread id affects that thread alone, not the whole process.
        auto q = DispatchQueue::createSerial("rodozidi.prefault");
        // Behind the frames on a machine of two cores.
        q->async([] { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10); });
        return q;
    }();
    return *queue;
}

} // namespace

// Only levels of 2 MiB and more are advised, as mapZeroed aligns just those. A 1024 x 1024 level
// (4 MiB) qualifies, while its 512 x 512 successor (1 MiB) is mapped but left out. The result is
// ignored because a refusal merely leaves ordinary pages in place.
void Texture::useHugePages()
{
#if defined(MADV_HUGEPAGE)
    for (size_t i = 0; i < m_levels.size(); ++i)
        if (m_mapped[i] && levelBytes(m_levels[i].width, m_levels[i].height) >= kHugePage)
            ::madvise(m_levels[i].data, levelBytes(m_levels[i].width, m_levels[i].height), MADV_HUGEPAGE);
#endif
}

// One queue serves all textures, so this waits for the prefaults of other textures too.
void Texture::finishPrefaults() { prefaultQueue().waitUntilIdle(); }

void Texture::prefault(const std::shared_ptr<Texture>& texture)
{
#if defined(MADV_POPULATE_WRITE)
    // Index 0 exists in any texture, as the constructor makes at least one level. A calloc level
    // is left alone, since it has no pages of its own.
    if (!texture || !texture->m_mapped[0]) return;
    // Capturing the shared pointer by value keeps the mapping alive until the task has run. The
    // task reads m_levels directly, so it does not wait for command buffers and does not raise the
    // version.
    prefaultQueue().async([texture] {
        const Level& l = texture->m_levels[0];
        ::madvise(l.data, levelBytes(l.width, l.height), MADV_POPULATE_WRITE);
    });
#else
    (void)texture;
#endif
}

Texture::~Texture()
{
    for (size_t i = 0; i < m_levels.size(); ++i) release(m_levels[i], m_mapped[i]);
}

// MADV_DONTNEED on private anonymous pages drops them, and the next read finds zeros. A calloc
// level may share its pages with other heap data, so it is refused and the caller has to zero it
// some other way.
bool Texture::clearToZero(int level)
{
    if (level < 0 || level >= mipmapLevelCount() || !m_mapped[static_cast<size_t>(level)]) return false;
    // level() waits until no committed command buffer uses the texture, which has to happen before
    // the pages go. The parameter hides the method's name, hence this->.
    const Level& l = this->level(level);
    if (::madvise(l.data, levelBytes(l.width, l.height), MADV_DONTNEED) != 0) return false;
    // New content: what was made from the old texels (grey quads) is stale.
    m_version.fetch_add(1, std::memory_order_acq_rel);
    noteWrittenLevel(level, { 0, 0, l.width, l.height });
    // Must follow noteWrittenLevel, which sets the flag to false for the same box.
    if (level == 0) m_level0Zero.store(true, std::memory_order_release);
    return true;
}

// Reads m_levels directly, unlike level(), so asking for a size does not wait for command buffers.
int Texture::levelWidth(int level) const
{
    return level >= 0 && level < mipmapLevelCount() ? m_levels[static_cast<size_t>(level)].width : 0;
}

int Texture::levelHeight(int level) const
{
    return level >= 0 && level < mipmapLevelCount() ? m_levels[static_cast<size_t>(level)].height : 0;
}

// The limits are tested by subtraction because origin + size could overflow int; the origin is
// known not to be negative by then. At x = 10 in a level 64 wide, widths up to 54 pass. An empty
// region passes as well, even at x = 64.
bool Texture::regionValid(const Region& r, int level) const
{
    if (level < 0 || level >= mipmapLevelCount()) return false;
    const int lw = levelWidth(level), lh = levelHeight(level);
    return r.origin.x >= 0 && r.origin.y >= 0 && r.size.width >= 0 && r.size.height >= 0
        && r.size.width <= lw - r.origin.x && r.size.height <= lh - r.origin.y;
}

bool Texture::replaceRegion(const Region& r, int level, const void* bytes, size_t bytesPerRow)
{
    // A negative width wraps to a huge value here, but regionValid refuses such a region before
    // any copy.
    const size_t rowBytes = static_cast<size_t>(r.size.width) * 4;
    if (!bytes || !regionValid(r, level) || bytesPerRow < rowBytes) {
        logWarning("replaceRegion refused: region %d,%d %dx%d level %d outside texture %dx%d",
            r.origin.x, r.origin.y, r.size.width, r.size.height, level, m_width, m_height);
        return false;
    }
    const auto* src = static_cast<const uint8_t*>(bytes);
    // Called only once the request is accepted, as it waits for command buffers and raises the
    // version.
    uint8_t* dst = levelData(level);
    const size_t stride = levelBytesPerRow(level);
    // Row by row, because the caller's rows may be padded: bytesPerRow steps through the source,
    // stride through the level.
    for (int y = 0; y < r.size.height; ++y)
        std::memcpy(dst + static_cast<size_t>(r.origin.y + y) * stride + static_cast<size_t>(r.origin.x) * 4,
            src + static_cast<size_t>(y) * bytesPerRow, rowBytes);
    noteWrittenLevel(level, { r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height });
    return true;
}

bool Texture::getBytes(void* out, size_t bytesPerRow, const Region& r, int level) const
{
    const size_t rowBytes = static_cast<size_t>(r.size.width) * 4;
    if (!out || !regionValid(r, level) || bytesPerRow < rowBytes) {
        logWarning("getBytes refused: region %d,%d %dx%d level %d outside texture %dx%d",
            r.origin.x, r.origin.y, r.size.width, r.size.height, level, m_width, m_height);
        return false;
    }
    auto* dst = static_cast<uint8_t*>(out);
    // The const overload waits for command buffers but leaves the version alone, so reading back
    // does not make the grey quads stale.
    const uint8_t* src = levelData(level);
    const size_t stride = levelBytesPerRow(level);
    for (int y = 0; y < r.size.height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * bytesPerRow,
            src + static_cast<size_t>(r.origin.y + y) * stride + static_cast<size_t>(r.origin.x) * 4, rowBytes);
    return true;
}

namespace {

// Output texels [0, count) of one mip row from two source rows whose texels
// 2x and 2x + 1 all exist: (a + b + c + d + 2) >> 2 per byte.
void boxRow(const uint8_t* ra, const uint8_t* rb, uint8_t* out, int count)
{
    int x = 0;
#if defined(__SSE2__)
    // Four bytes and the rounding term reach at most 4 * 255 + 2 = 1022, which fits a 16-bit lane.
    // Shifted right by 2 that is 255, so the final pack has nothing to saturate.
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    for (; x + 4 <= count; x += 4) {
        // An output texel covers two source texels, or 8 bytes: x = 4 starts at source byte 32.
        // Four outputs read 32 bytes from each row.
        const size_t s = static_cast<size_t>(x) * 8;
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + s));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + s + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + s));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + s + 16));
        // Column sums of texels 0 1 | 2 3 | 4 5 | 6 7 as 16-bit lanes.
        const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero));
        const __m128i s23 = _mm_add_epi16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero));
        const __m128i s45 = _mm_add_epi16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero));
        const __m128i s67 = _mm_add_epi16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero));
        // Pair sums: (texel 2k) + (texel 2k + 1) in the low half.
        const __m128i p0 = _mm_add_epi16(s01, _mm_srli_si128(s01, 8));
        const __m128i p1 = _mm_add_epi16(s23, _mm_srli_si128(s23, 8));
        const __m128i p2 = _mm_add_epi16(s45, _mm_srli_si128(s45, 8));
        const __m128i p3 = _mm_add_epi16(s67, _mm_srli_si128(s67, 8));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p0, p1), two), 2);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p2, p3), two), 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(x) * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    // Takes the last count % 4 texels, or all of them without SSE2, with the same rounding: 1, 2,
    // 2 and 2 give (7 + 2) >> 2 = 2.
    for (; x < count; ++x) {
        const size_t xa = static_cast<size_t>(2 * x) * 4, xb = xa + 4;
        for (size_t c = 0; c < 4; ++c)
            out[static_cast<size_t>(x) * 4 + c] = static_cast<uint8_t>((ra[xa + c] + ra[xb + c] + rb[xa + c] + rb[xb + c] + 2) >> 2);
    }
}

} // namespace

void Texture::generateMipmaps(WorkerPool* pool) { generateMipmaps(pool, PixelBox { 0, 0, m_width, m_height }); }

void Texture::generateMipmaps(WorkerPool* pool, const PixelBox& changed)
{
    generateMipmaps(pool, std::vector<PixelBox> { changed });
}

namespace {

// Boxes that overlap become the box holding both: texels outside the
// changes but inside it are made again from unchanged texels, as they were.
// Disjoint boxes are what the bands of one level may share out.
void mergeOverlapping(std::vector<PixelBox>& boxes)
{
    // A grown box may now overlap one that was already passed over, so the search starts again
    // after each merge. Each merge removes a box, so it comes to an end.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const PixelBox& a = boxes[i];
                const PixelBox& b = boxes[j];
                // The comparisons are strict: boxes that only touch, such as x 0 to 8 and 8 to 16,
                // share no texel and stay apart.
                if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) {
                    // The union is stored before the erase, which invalidates the reference b.
                    boxes[i] = a.united(b);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
    }
}

} // namespace

void Texture::generateMipmaps(WorkerPool* pool, const std::vector<PixelBox>& changed)
{
    // boxes: the texels of the level above that changed; each level halves
    // them, rounding outward, as a texel depends on texels 2x, 2x + 1 above.
    // A level is made whole before the next reads it, so all the boxes of a
    // level share the threads.
    std::vector<PixelBox> boxes;
    for (const PixelBox& b : changed)
        if (const PixelBox c = b.clipped(m_width, m_height); !c.empty()) boxes.push_back(c);
    struct Band {
        PixelBox box;
        int y0, y1;
    };
    std::vector<Band> bands;
    for (int level = 1; level < mipmapLevelCount() && !boxes.empty(); ++level) {
        const int sw = levelWidth(level - 1), sh = levelHeight(level - 1);
        const int dw = levelWidth(level), dh = levelHeight(level);
        // x 3 to 6 becomes 1 to 3, as texels 3, 4 and 5 feed texels 1 and 2. The clip cuts what
        // has no counterpart below: texel 4 of a level 5 wide would give 2 to 3, but the next
        // level has only texels 0 and 1.
        for (PixelBox& box : boxes) box = PixelBox { box.x0 / 2, box.y0 / 2, (box.x1 + 1) / 2, (box.y1 + 1) / 2 }.clipped(dw, dh);
        // Needed at each level, because halving can bring separate boxes together: x 0 to 1 and 1
        // to 2 both become 0 to 1. Without it two threads could write the same texel.
        mergeOverlapping(boxes);
        const uint8_t* src = levelData(level - 1);
        uint8_t* dst = levelData(level);
        const size_t sstride = levelBytesPerRow(level - 1), dstride = levelBytesPerRow(level);
        bands.clear();
        long texels = 0;
        for (const PixelBox& box : boxes) {
            texels += static_cast<long>(box.x1 - box.x0) * (box.y1 - box.y0);
            // Rows 0 to 40 become bands 0 to 16, 16 to 32 and 32 to 40. No two bands write the
            // same texel.
            for (int y = box.y0; y < box.y1; y += 16) bands.push_back({ box, y, std::min(box.y1, y + 16) });
        }
        forJobs(pool, static_cast<int>(bands.size()), texels >= 65536 && bands.size() > 1, [&](int j) {
            const Band& band = bands[static_cast<size_t>(j)];
            const PixelBox& box = band.box;
            // Texels 2x + 1 exist for every x unless the source is one texel wide.
            const int inner = std::min(sw >= 2 ? dw : 0, box.x1);
            const int x0 = box.x0;
            for (int y = band.y0; y < band.y1; ++y) {
                // The clamp matters only when the source is one row high: both rows are then row
                // 0.
                const int ya = std::min(2 * y, sh - 1), yb = std::min(2 * y + 1, sh - 1);
                const uint8_t* ra = src + static_cast<size_t>(ya) * sstride;
                const uint8_t* rb = src + static_cast<size_t>(yb) * sstride;
                uint8_t* out = dst + static_cast<size_t>(y) * dstride;
                if (inner > x0) {
                    const size_t at = static_cast<size_t>(x0) * 4;
                    boxRow(ra + 2 * at, rb + 2 * at, out + at, inner - x0);
                }
                // box.x1 is at most dw after the clip, so this loop has work only when the source
                // is one texel wide. xa and xb then both fall on column 0, and the result is the
                // average of the two rows.
                for (int x = std::max(inner, x0); x < box.x1; ++x) {
                    const size_t xa = static_cast<size_t>(std::min(2 * x, sw - 1)) * 4;
                    const size_t xb = static_cast<size_t>(std::min(2 * x + 1, sw - 1)) * 4;
                    for (size_t c = 0; c < 4; ++c)
                        out[static_cast<size_t>(x) * 4 + c] = static_cast<uint8_t>(
                            (ra[xa + c] + ra[xb + c] + rb[xa + c] + rb[xb + c] + 2) >> 2);
                }
            }
        });
    }
}

// Returns red first whatever the byte order in memory. Level and coordinates are not checked, and
// each call waits for command buffers through levelData.
float4 Texture::readTexel(int level, int x, int y) const
{
    const uint8_t* p = levelData(level) + static_cast<size_t>(y) * levelBytesPerRow(level) + static_cast<size_t>(x) * 4;
    if (m_format == PixelFormat::BGRA8Unorm)
        return { kUnormToFloat[p[2]], kUnormToFloat[p[1]], kUnormToFloat[p[0]], kUnormToFloat[p[3]] };
    return { kUnormToFloat[p[0]], kUnormToFloat[p[1]], kUnormToFloat[p[2]], kUnormToFloat[p[3]] };
}

// The coordinates are not checked against the level. Each call takes the mask's lock and raises
// both counters, which weighs heavily when many texels are written one by one.
void Texture::writeTexel(int level, int x, int y, float4 c)
{
    noteWrittenLevel(level, { x, y, x + 1, y + 1 });
    uint8_t* p = levelData(level) + static_cast<size_t>(y) * levelBytesPerRow(level) + static_cast<size_t>(x) * 4;
    const bool bgra = m_format == PixelFormat::BGRA8Unorm;
    p[bgra ? 2 : 0] = unormFromFloat(c.x);
    p[1] = unormFromFloat(c.y);
    p[bgra ? 0 : 2] = unormFromFloat(c.z);
    p[3] = unormFromFloat(c.w);
}

} // namespace rodozidi::mtl
