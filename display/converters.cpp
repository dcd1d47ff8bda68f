// Frame rows into display pixels. Depth is reduced by dropping the low bits
// of each channel: no rounding, no dithering. The bulk loops work on several
// pixels at a time (128-bit vectors on x86-64, 64-bit words elsewhere); the
// tails convert the remainder with the same per-pixel formula, so the result
// never depends on the count. Every converter runs at about the speed of a
// plain copy of the frame.
#include "display/converters.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#define QV_VECTORS 1
#endif

namespace display {

namespace {

inline std::uint64_t load2(const std::uint32_t* s) {
    std::uint64_t v;
    std::memcpy(&v, s, 8);
    return v;
}

inline void store16(std::uint8_t* d, std::uint16_t v) { std::memcpy(d, &v, 2); }

// Two 32-bit lanes, each holding a 16-bit result, packed into 32 bits.
inline std::uint32_t packLanes(std::uint64_t w) {
    return static_cast<std::uint32_t>((w & 0xFFFFu) | ((w >> 16) & 0xFFFF0000u));
}

// Per-pixel formulas (the tails, and the reference of the bulk steps).
inline std::uint16_t rgb565(std::uint32_t p) {
    return static_cast<std::uint16_t>(((p >> 8) & 0xF800u) | ((p >> 5) & 0x07E0u) | ((p >> 3) & 0x001Fu));
}
inline std::uint16_t bgr565(std::uint32_t p) {
    return static_cast<std::uint16_t>(((p << 8) & 0xF800u) | ((p >> 5) & 0x07E0u) | ((p >> 19) & 0x001Fu));
}
inline std::uint16_t xrgb1555(std::uint32_t p) {
    return static_cast<std::uint16_t>(((p >> 9) & 0x7C00u) | ((p >> 6) & 0x03E0u) | ((p >> 3) & 0x001Fu));
}
inline std::uint16_t xbgr1555(std::uint32_t p) {
    return static_cast<std::uint16_t>(((p << 7) & 0x7C00u) | ((p >> 6) & 0x03E0u) | ((p >> 19) & 0x001Fu));
}

constexpr std::uint64_t lanes(std::uint32_t m) { return (static_cast<std::uint64_t>(m) << 32) | m; }

#if QV_VECTORS
// What the processor offers beyond SSE2, asked once.
bool hasShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
bool hasWideVectors() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// 0x00RRGGBB into 0x00BBGGRR, 4 pixels a pass with one byte shuffle.
__attribute__((target("ssse3"))) int swapRedBlueShuffled(const std::uint32_t* source, std::uint8_t* destination,
                                                         int count) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + static_cast<std::size_t>(i) * 4),
                         _mm_shuffle_epi8(p, order));
    }
    return i;
}
#endif

}  // namespace

void convertXrgb8888(const std::uint32_t* source, std::uint8_t* destination, int count) {
    if (count <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(count) * 4;
    const std::size_t bulk = bytes & ~static_cast<std::size_t>(63);
    const auto* s = reinterpret_cast<const std::uint8_t*>(source);
    for (std::size_t i = 0; i < bulk; i += 64) std::memcpy(destination + i, s + i, 64);
    for (std::size_t i = bulk; i < bytes; ++i) destination[i] = s[i];
}

void convertXbgr8888(const std::uint32_t* source, std::uint8_t* destination, int count) {
    int i = 0;
#if QV_VECTORS
    if (hasShuffles()) i = swapRedBlueShuffled(source, destination, count);
    const __m128i low = _mm_set1_epi32(0xFF), green = _mm_set1_epi32(0xFF00);
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i v = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16), _mm_and_si128(p, green)),
                                       _mm_and_si128(_mm_srli_epi32(p, 16), low));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + static_cast<std::size_t>(i) * 4), v);
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t p = source[i];
        const std::uint32_t v = ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        std::memcpy(destination + static_cast<std::size_t>(i) * 4, &v, 4);
    }
}

namespace {

// 0x00RRGGBB into 0x00BBGGRR: the byte swap of the word, shifted back by one byte.
inline std::uint32_t swapRedBlue(std::uint32_t p) { return __builtin_bswap32(p) >> 8; }
inline std::uint32_t keep(std::uint32_t p) { return p; }

// 24-bit formats, 4 pixels a pass: 16 source bytes in, 12 display bytes out.
#if QV_VECTORS
// 16 pixels a pass with byte shuffles: each group of 4 source words gives 12
// display bytes, and four groups fill three 16-byte stores exactly.
__attribute__((target("ssse3"))) int convert24Shuffled(const std::uint32_t* source, std::uint8_t* destination,
                                                       int count, bool swap) {
    const __m128i order = swap ? _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)
                               : _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const auto* s = reinterpret_cast<const __m128i*>(source + i);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(s), order);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(s + 1), order);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(s + 2), order);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(s + 3), order);
        auto* out = reinterpret_cast<__m128i*>(destination + static_cast<std::size_t>(i) * 3);
        _mm_storeu_si128(out, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    return i;
}
#endif

template <std::uint32_t (*Order)(std::uint32_t)>
void convert24(const std::uint32_t* source, std::uint8_t* destination, int count) {
    int i = 0;
#if QV_VECTORS
    if (hasShuffles()) i = convert24Shuffled(source, destination, count, Order == swapRedBlue);
#endif
    for (; i + 4 <= count; i += 4) {
        const std::uint64_t p0 = Order(source[i]) & 0xFFFFFFu, p1 = Order(source[i + 1]) & 0xFFFFFFu;
        const std::uint64_t p2 = Order(source[i + 2]) & 0xFFFFFFu, p3 = Order(source[i + 3]) & 0xFFFFFFu;
        const std::uint64_t w0 = p0 | (p1 << 24) | (p2 << 48);
        const std::uint32_t w1 = static_cast<std::uint32_t>((p2 >> 16) | (p3 << 8));
        std::uint8_t* d = destination + static_cast<std::size_t>(i) * 3;
        std::memcpy(d, &w0, 8);
        std::memcpy(d + 8, &w1, 4);
    }
    for (; i < count; ++i) {
        const std::uint32_t p = Order(source[i]);
        std::uint8_t* d = destination + static_cast<std::size_t>(i) * 3;
        d[0] = static_cast<std::uint8_t>(p);
        d[1] = static_cast<std::uint8_t>(p >> 8);
        d[2] = static_cast<std::uint8_t>(p >> 16);
    }
}

}  // namespace

// Bytes B, G, R.
void convertBgr24(const std::uint32_t* source, std::uint8_t* destination, int count) {
    convert24<keep>(source, destination, count);
}

// Bytes R, G, B.
void convertRgb24(const std::uint32_t* source, std::uint8_t* destination, int count) {
    convert24<swapRedBlue>(source, destination, count);
}

namespace {

// 16-bit formats: the fields of two pixels are shifted and masked in one
// 64-bit word (the lane masks keep each pixel's bits out of the other's
// lane), then the two 16-bit results are packed; Step pixels a pass.
#if QV_VECTORS
// The same in 256-bit vectors, 16 pixels a pass, with the unsigned pack that
// these vectors have. The pack works within each 128-bit half, so the four
// 64-bit quarters are put back in order after it.
template <int Shift1, std::uint32_t Mask1, int Shift2, std::uint32_t Mask2, int Shift3, std::uint32_t Mask3,
          bool ThirdLeft>
__attribute__((target("avx2"))) int convert16Wide(const std::uint32_t* source, std::uint8_t* destination, int count) {
    const __m256i m1 = _mm256_set1_epi32(static_cast<int>(Mask1)), m2 = _mm256_set1_epi32(static_cast<int>(Mask2)),
                  m3 = _mm256_set1_epi32(static_cast<int>(Mask3));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i w[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i + 8 * h));
            __m256i x = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(v, Shift1), m1),
                                        _mm256_and_si256(_mm256_srli_epi32(v, Shift2), m2));
            if constexpr (ThirdLeft) x = _mm256_or_si256(x, _mm256_and_si256(_mm256_slli_epi32(v, Shift3), m3));
            else x = _mm256_or_si256(x, _mm256_and_si256(_mm256_srli_epi32(v, Shift3), m3));
            w[h] = x;
        }
        // Every lane is below 0x10000: the unsigned pack keeps it exactly.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(w[0], w[1]), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + static_cast<std::size_t>(i) * 2), packed);
    }
    return i;
}
#endif

template <int Step, int Shift1, std::uint32_t Mask1, int Shift2, std::uint32_t Mask2, int Shift3, std::uint32_t Mask3,
          bool ThirdLeft, std::uint16_t (*Pixel)(std::uint32_t)>
void convert16(const std::uint32_t* source, std::uint8_t* destination, int count) {
    int i = 0;
#if QV_VECTORS
    if (hasWideVectors())
        i = convert16Wide<Shift1, Mask1, Shift2, Mask2, Shift3, Mask3, ThirdLeft>(source, destination, count);
    // 8 pixels a pass: the three fields of four words shifted and masked in
    // 32-bit lanes, two such vectors packed into eight 16-bit pixels. The
    // pack saturates signed values, so each lane's low 16 bits are first
    // sign-extended: the pack then keeps them exactly.
    const __m128i m1 = _mm_set1_epi32(static_cast<int>(Mask1)), m2 = _mm_set1_epi32(static_cast<int>(Mask2)),
                  m3 = _mm_set1_epi32(static_cast<int>(Mask3));
    auto fields = [&](__m128i v) {
        __m128i w = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, Shift1), m1),
                                 _mm_and_si128(_mm_srli_epi32(v, Shift2), m2));
        if constexpr (ThirdLeft) w = _mm_or_si128(w, _mm_and_si128(_mm_slli_epi32(v, Shift3), m3));
        else w = _mm_or_si128(w, _mm_and_si128(_mm_srli_epi32(v, Shift3), m3));
        return _mm_srai_epi32(_mm_slli_epi32(w, 16), 16);
    };
    for (; i + 8 <= count; i += 8) {
        const auto* s = reinterpret_cast<const __m128i*>(source + i);
        const __m128i packed = _mm_packs_epi32(fields(_mm_loadu_si128(s)), fields(_mm_loadu_si128(s + 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + static_cast<std::size_t>(i) * 2), packed);
    }
#endif
    for (; i + Step <= count; i += Step) {
        std::uint64_t out[static_cast<std::size_t>(Step / 4)];
        for (int h = 0; h < Step / 4; ++h) {
            std::uint64_t half[2];
            for (int q = 0; q < 2; ++q) {
                const std::uint64_t v = load2(source + i + h * 4 + q * 2);
                std::uint64_t w = ((v >> Shift1) & lanes(Mask1)) | ((v >> Shift2) & lanes(Mask2));
                if constexpr (ThirdLeft) w |= (v << Shift3) & lanes(Mask3);
                else w |= (v >> Shift3) & lanes(Mask3);
                half[q] = packLanes(w);
            }
            out[h] = half[0] | (half[1] << 32);
        }
        std::memcpy(destination + static_cast<std::size_t>(i) * 2, out, sizeof out);
    }
    for (; i < count; ++i) store16(destination + static_cast<std::size_t>(i) * 2, Pixel(source[i]));
}

}  // namespace

void convertRgb565(const std::uint32_t* source, std::uint8_t* destination, int count) {
    convert16<4, 8, 0xF800u, 5, 0x07E0u, 3, 0x001Fu, false, rgb565>(source, destination, count);
}

void convertBgr565(const std::uint32_t* source, std::uint8_t* destination, int count) {
    convert16<4, 19, 0x001Fu, 5, 0x07E0u, 8, 0xF800u, true, bgr565>(source, destination, count);
}

void convertXrgb1555(const std::uint32_t* source, std::uint8_t* destination, int count) {
    convert16<4, 9, 0x7C00u, 6, 0x03E0u, 3, 0x001Fu, false, xrgb1555>(source, destination, count);
}

void convertXbgr1555(const std::uint32_t* source, std::uint8_t* destination, int count) {
    convert16<4, 19, 0x001Fu, 6, 0x03E0u, 7, 0x7C00u, true, xbgr1555>(source, destination, count);
}

PixelConverter chooseConverter(int bits, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask) {
    static const struct {
        int bits;
        std::uint32_t r, g, b;
        PixelConverter convert;
    } formats[] = {
        {32, 0xFF0000u, 0xFF00u, 0xFFu, convertXrgb8888}, {32, 0xFFu, 0xFF00u, 0xFF0000u, convertXbgr8888},
        {24, 0xFF0000u, 0xFF00u, 0xFFu, convertBgr24},    {24, 0xFFu, 0xFF00u, 0xFF0000u, convertRgb24},
        {16, 0xF800u, 0x7E0u, 0x1Fu, convertRgb565},      {16, 0x1Fu, 0x7E0u, 0xF800u, convertBgr565},
        {16, 0x7C00u, 0x3E0u, 0x1Fu, convertXrgb1555},    {16, 0x1Fu, 0x3E0u, 0x7C00u, convertXbgr1555},
    };
    for (const auto& f : formats)
        if (f.bits == bits && f.r == redMask && f.g == greenMask && f.b == blueMask) return f.convert;
    return nullptr;
}

}  // namespace display
