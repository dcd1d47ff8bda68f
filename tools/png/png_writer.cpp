/*
 * Encodes pixels as PNG, decodes PNG back to pixels and packs 16-bit samples as WAV. The picture
 * writers meet in encodePngRgb, which builds the whole PNG in a string; writePicture writes the
 * file only once that has succeeded. WAV output is streamed instead: writeWavMono16 opens the
 * file, writes the header, then the samples, and commits last. The header therefore needs the
 * final sample count up front.
 */
#include "tools/png/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// A string needs no flushing, but with a null callback libpng would install its own flush, which
// takes the io pointer for a FILE.
void flushNothing(png_structp) {}
}  // namespace

bool encodePngRgb(int width, int height, const std::uint8_t* rgb, std::string& bytes) {
    bytes.clear();
    if (width <= 0 || height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in a later call jumps back here with a nonzero value, so this branch also
    // cleans up after failures further down, when bytes may already hold part of a PNG. The jump
    // skips destructors: create no object that needs one below this line.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendToString, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The offset is computed in size_t because it can pass the range of int: row 30000 of a
    // picture 30000 wide starts at byte 2,700,000,000.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

namespace {
bool writePicture(const std::string& path, int width, int height, bool encoded, const std::string& bytes,
                  source::Problems& problems) {
    if (!encoded)
        return problems.add({path}, "cannot write (a " + std::to_string(width) + " x " + std::to_string(height) +
                                        " picture cannot be encoded)");
    return source::writeFile(path, bytes, problems);
}
}  // namespace

bool writePngRgb(const std::string& path, int width, int height, const std::uint8_t* rgb, source::Problems& problems) {
    std::string bytes;
    const bool encoded = encodePngRgb(width, height, rgb, bytes);
    return writePicture(path, width, height, encoded, bytes, problems);
}

bool encodePngXrgb(int width, int height, const std::uint32_t* pixels, std::string& png) {
    // A negative size must not reach the cast, where it would become a huge count. With 0 the loop
    // is skipped and encodePngRgb refuses the size.
    const std::size_t count = width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        rgb[i * 3 + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
    }
    return encodePngRgb(width, height, rgb.data(), png);
}

bool writePngXrgb(const std::string& path, int width, int height, const std::uint32_t* pixels, source::Problems& problems) {
    std::string bytes;
    const bool encoded = encodePngXrgb(width, height, pixels, bytes);
    return writePicture(path, width, height, encoded, bytes, problems);
}

bool readPngXrgb(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels,
                 source::Problems& problems) {
    std::string bytes;
    if (!source::readFile(path, source::kMaxSourceBytes, bytes, problems)) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return problems.add({path}, std::string("not a PNG picture (") + image.message + ")");
    // BGRA bytes read as a little-endian word give 0xAARRGGBB: 33 22 11 FF becomes 0xFF112233, and
    // the mask at the end leaves 0x00112233. Alpha is dropped, not blended.
    image.format = PNG_FORMAT_BGRA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Row stride 0 means rows packed without gaps, as pixels is laid out. If decoding fails here,
    // width, height and pixels have already been overwritten.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return problems.add({path}, std::string("not a PNG picture (") + image.message + ")");
    }
    for (auto& p : pixels) p &= 0x00FFFFFFu;
    return true;
}

std::vector<std::uint8_t> wavHeaderMono16(int rate, std::uint64_t count) {
    std::vector<std::uint8_t> h;
    h.reserve(44);
    auto u32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) h.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&](std::uint16_t v) {
        h.push_back(static_cast<std::uint8_t>(v));
        h.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto text = [&](const char* s) {
        for (int k = 0; k < 4; ++k) h.push_back(static_cast<std::uint8_t>(s[k]));
    };
    // Both sizes must fit 32 bits, hence the limit on count. For 882 samples dataBytes is 1764 and
    // the RIFF size 1800: the 36 header bytes after that size field plus the data.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(count * 2);
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    return h;
}

bool writeWavSamples(source::OutputFile& out, const std::int16_t* samples, std::size_t count) {
    std::uint8_t block[8192];
    bool ok = true;
    // A block holds 4096 samples, so 5000 go out as 4096 and then 904. A failed write ends the
    // loop.
    for (std::size_t i = 0; i < count && ok; i += sizeof block / 2) {
        const std::size_t n = std::min<std::size_t>(sizeof block / 2, count - i);
        for (std::size_t k = 0; k < n; ++k) {
            const auto v = static_cast<std::uint16_t>(samples[i + k]);
            block[2 * k] = static_cast<std::uint8_t>(v);
            block[2 * k + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        ok = out.write(block, n * 2);
    }
    return ok;
}

bool writeWavMono16(const std::string& path, int rate, const std::int16_t* samples, std::size_t count,
                    source::Problems& problems) {
    // Checked before the file is opened and before the header narrows the byte count to 32 bits.
    if (count > kMaxWavSamples)
        return problems.add({path}, "cannot write (" + std::to_string(count) + " samples are more than a WAV file holds)");
    source::OutputFile out;
    if (!out.open(path, problems)) return false;
    const std::vector<std::uint8_t> header = wavHeaderMono16(rate, count);
    out.write(header.data(), header.size());
    writeWavSamples(out, samples, count);
    return out.commit(problems);
}
