/*
 * Writes and reads PNG pictures through libpng and writes 16-bit mono WAV files. Packed pixel
 * words are first unpacked to three bytes a pixel and then take the RGB path, so both picture
 * writers share one error route. The file writers hold their stream in a File, which closes it on
 * early returns, and end in closeChecked, because buffered data can still fail at the flush or the
 * close. The WAV header is built apart from the samples, so a caller can also stream its own
 * samples behind it.
 */
#include "tools/png/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Flushes and closes, true only when everything written reached the file.
bool closeChecked(File& f) {
    // The flush comes first so that an error in data still sitting in the buffer is seen here;
    // ferror also remembers write errors from earlier calls.
    const bool ok = std::fflush(f.get()) == 0 && std::ferror(f.get()) == 0;
    // release() gives up ownership, otherwise FileCloser would close the stream a second time.
    // fclose stands left of && so that it runs even when ok is already false.
    return std::fclose(f.release()) == 0 && ok;
}
}  // namespace

bool writePngRgb(const std::string& path, int width, int height, const std::uint8_t* rgb) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // With no error handler of its own, libpng jumps back to this setjmp on an error in the calls
    // below, and the branch then frees both structs. f closes itself on the return.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return closeChecked(f);
}

bool writePngXrgb(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) {
        // The casts keep the low 8 bits: 0x00123456 gives 0x12, 0x34, 0x56.
        rgb[i * 3 + 0] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
    }
    return writePngRgb(path, width, height, rgb.data());
}

bool readPngXrgb(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The bytes B, G, R, A read as one little-endian word give 0xAARRGGBB, so the pixels can be
    // decoded straight into the vector.
    image.format = PNG_FORMAT_BGRA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Drops the alpha byte to keep the promised 0x00RRGGBB form.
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
    // Fits 32 bits only up to kMaxWavSamples: 2147483629 samples are 4294967258 bytes, and the 36
    // added below still stay under 2^32.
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

bool writeWavMono16(const std::string& path, int rate, const std::int16_t* samples, std::size_t count) {
    // Tested before the open, so a refused call does not truncate an existing file.
    if (count > kMaxWavSamples) return false;
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    const std::vector<std::uint8_t> header = wavHeaderMono16(rate, count);
    bool ok = std::fwrite(header.data(), 1, header.size(), f.get()) == header.size();
    std::vector<std::uint8_t> block;
    // Converts at most 65536 samples at a time to bound the memory: 100000 samples go out as
    // blocks of 65536 and 34464.
    for (std::size_t i = 0; i < count && ok; i += 65536) {
        const std::size_t n = std::min<std::size_t>(65536, count - i);
        block.resize(n * 2);
        for (std::size_t k = 0; k < n; ++k) {
            // Low byte first whatever the host's byte order; -2 becomes 0xFFFE and is stored as FE
            // FF.
            const auto v = static_cast<std::uint16_t>(samples[i + k]);
            block[2 * k] = static_cast<std::uint8_t>(v);
            block[2 * k + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        ok = std::fwrite(block.data(), 1, block.size(), f.get()) == block.size();
    }
    return closeChecked(f) && ok;
}
