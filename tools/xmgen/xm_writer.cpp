/*
 * Turns a Module held in memory into the bytes of an XM file and works out how large such files
 * are. addPattern grows a module, checkLimits decides whether it fits the format, and write then
 * emits the header, the patterns and the instruments in that order. write tests nothing itself, so
 * checkLimits has to pass first. writtenSize adds up the same layout without building it, while
 * declaredSize goes the other way and walks the headers of an existing image.
 */
#include "tools/xmgen/xm_writer.h"

#include <algorithm>
#include <cstring>

namespace xm {

namespace {

// Growing byte buffer with little-endian output. Values are masked to their width, so negative
// ones come out in two's complement: a relative note of -96 is stored as 0xA0.
struct Out {
    std::vector<std::uint8_t> b;
    void u8(int v) { b.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    void u16(int v) { u8(v); u8(v >> 8); }
    void u32(std::uint32_t v) { u16(static_cast<int>(v & 0xFFFF)); u16(static_cast<int>(v >> 16)); }
    // Fills exactly width bytes: a longer string is cut, a shorter one padded with zeros, and one
    // that fills the field gets no terminator.
    void text(const std::string& s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    void zeros(std::size_t n) { b.insert(b.end(), n, 0); }
};

// All twelve slots are written, 48 bytes per envelope, because the fields after them sit at fixed
// offsets. The number of points in use is stored separately.
void writeEnvelopePoints(Out& o, const Envelope& e) {
    for (int i = 0; i < 12; ++i) {
        if (i < static_cast<int>(e.points.size())) {
            o.u16(e.points[static_cast<std::size_t>(i)].tick);
            o.u16(e.points[static_cast<std::size_t>(i)].value);
        } else {
            o.u16(0);
            o.u16(0);
        }
    }
}

// Bit 1 switches the envelope on, 2 adds sustain, 4 the loop. Negative indices mean "none" but are
// written as 0, so only these flags tell "no sustain" from "sustain at point 0".
int envelopeFlags(const Envelope& e) {
    if (e.points.empty()) return 0;
    int f = 1;
    if (e.sustain >= 0) f |= 2;
    if (e.loopStart >= 0 && e.loopEnd >= 0) f |= 4;
    return f;
}

void writePattern(Out& o, const Pattern& p, int channels) {
    // The cells are packed into their own buffer first, since the header ahead of them holds their
    // packed size.
    Out data;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < channels; ++c) {
            const Cell& cell = p.cells[static_cast<std::size_t>(r * channels + c)];
            // Zero fields are left out, and the mask says which bytes follow. A cell with just
            // note 49 and instrument 1 becomes 0x83, 49, 1; an empty cell is the single byte 0x80.
            int mask = (cell.note ? 1 : 0) | (cell.instrument ? 2 : 0) | (cell.volume ? 4 : 0) |
                       (cell.effect ? 8 : 0) | (cell.param ? 16 : 0);
            data.u8(0x80 | mask);
            if (cell.note) data.u8(cell.note);
            if (cell.instrument) data.u8(cell.instrument);
            if (cell.volume) data.u8(cell.volume);
            if (cell.effect) data.u8(cell.effect);
            if (cell.param) data.u8(cell.param);
        }
    }
    o.u32(9);
    o.u8(0);
    o.u16(p.rows);
    // This field has 16 bits and a cell takes up to 6 bytes, so rows * channels * 6 has to stay
    // below 65536.
    o.u16(static_cast<int>(data.b.size()));
    o.b.insert(o.b.end(), data.b.begin(), data.b.end());
}

void writeInstrument(Out& o, const Instrument& in) {
    // Header size counted from this field itself, up to and including the 22 zero bytes below;
    // writtenSize uses the same number.
    o.u32(263);
    o.text(in.name, 22);
    o.u8(0);
    o.u16(static_cast<int>(in.samples.size()));
    o.u32(40);
    for (int n = 0; n < 96; ++n) o.u8(in.noteSample[n]);
    writeEnvelopePoints(o, in.volumeEnvelope);
    writeEnvelopePoints(o, in.panningEnvelope);
    o.u8(static_cast<int>(in.volumeEnvelope.points.size()));
    o.u8(static_cast<int>(in.panningEnvelope.points.size()));
    o.u8(std::max(in.volumeEnvelope.sustain, 0));
    o.u8(std::max(in.volumeEnvelope.loopStart, 0));
    o.u8(std::max(in.volumeEnvelope.loopEnd, 0));
    o.u8(std::max(in.panningEnvelope.sustain, 0));
    o.u8(std::max(in.panningEnvelope.loopStart, 0));
    o.u8(std::max(in.panningEnvelope.loopEnd, 0));
    o.u8(envelopeFlags(in.volumeEnvelope));
    o.u8(envelopeFlags(in.panningEnvelope));
    o.u8(in.vibratoType);
    o.u8(in.vibratoSweep);
    o.u8(in.vibratoDepth);
    o.u8(in.vibratoRate);
    o.u16(in.fadeout);
    o.zeros(22);
    // All sample headers come first and the sample data follows in the same order. Lengths and
    // loop points are in bytes, hence the doubling of 16-bit frame counts.
    for (const Sample& s : in.samples) {
        o.u32(static_cast<std::uint32_t>(s.data.size() * 2));
        o.u32(static_cast<std::uint32_t>(s.loopStart * 2));
        o.u32(static_cast<std::uint32_t>(s.loopLength * 2));
        o.u8(s.volume);
        o.u8(s.finetune);
        // 0x10 marks 16-bit data; the low bits pick no loop, forward (1) or ping-pong (2).
        int type = 0x10;
        if (s.loopLength > 0) type |= s.pingPong ? 2 : 1;
        o.u8(type);
        o.u8(s.panning);
        o.u8(s.relativeNote);
        o.u8(0);
        o.text(s.name, 22);
    }
    for (const Sample& s : in.samples) {
        std::int16_t previous = 0;
        for (std::int16_t v : s.data) {
            // Samples are stored as differences that wrap at 16 bits. From 30000 to -30000 the
            // difference -60000 is stored as 5536, and adding that back wraps to -30000. Each
            // sample starts again from 0.
            o.u16(static_cast<std::uint16_t>(v - previous));
            previous = v;
        }
    }
}

}  // namespace

// Cells are laid out row by row for the current channel count, so channels must be set before the
// first pattern is added and not changed afterwards. Returns the index to use in orders.
int Module::addPattern(int rows) {
    Pattern p;
    p.rows = rows;
    p.cells.assign(static_cast<std::size_t>(rows * channels), Cell{});
    patterns.push_back(std::move(p));
    return static_cast<int>(patterns.size()) - 1;
}

// Returns the first problem found, or an empty string when the module can be written. The order
// list length is tested before restart, whose upper bound depends on it.
std::string checkLimits(const Module& m) {
    auto range = [](const char* what, long long v, long long lo, long long hi) -> std::string {
        if (v >= lo && v <= hi) return {};
        return std::string(what) + " " + std::to_string(v) + " (must be " + std::to_string(lo) + ".." + std::to_string(hi) + ")";
    };
    std::string e;
    if (!(e = range("speed", m.speed, kMinSpeed, kMaxSpeed)).empty()) return e;
    if (!(e = range("bpm", m.bpm, kMinBpm, kMaxBpm)).empty()) return e;
    if (!(e = range("channels", m.channels, 1, 32)).empty()) return e;
    if (!(e = range("order list length", static_cast<long long>(m.orders.size()), 1, kMaxOrders)).empty()) return e;
    if (!(e = range("restart", m.restart, 0, static_cast<long long>(m.orders.size()) - 1)).empty()) return e;
    if (!(e = range("pattern count", static_cast<long long>(m.patterns.size()), 1, kMaxPatterns)).empty()) return e;
    if (!(e = range("instrument count", static_cast<long long>(m.instruments.size()), 0, kMaxInstruments)).empty()) return e;
    for (int o : m.orders)
        if (o < 0 || o >= static_cast<int>(m.patterns.size())) return "order entry " + std::to_string(o) + " names no pattern";
    for (const Pattern& p : m.patterns)
        if (!(e = range("pattern rows", p.rows, 1, kMaxRows)).empty()) return e;
    for (const Instrument& in : m.instruments) {
        if (in.samples.empty() || in.samples.size() > static_cast<std::size_t>(kMaxSamples))
            return "instrument '" + in.name + "' has " + std::to_string(in.samples.size()) + " samples (must be 1..16)";
        if (!(e = range("fadeout", in.fadeout, 0, kMaxFadeout)).empty()) return e;
        for (const Envelope* env : {&in.volumeEnvelope, &in.panningEnvelope})
            if (env->points.size() > static_cast<std::size_t>(kMaxEnvelopePoints))
                return "instrument '" + in.name + "' has an envelope of more than 12 points";
        for (const Sample& s : in.samples) {
            if (!(e = range("sample volume", s.volume, 0, 64)).empty()) return e;
            if (!(e = range("sample panning", s.panning, 0, 255)).empty()) return e;
            if (!(e = range("relative note", s.relativeNote, -96, 95)).empty()) return e;
            // Keeps the byte length within 31 bits, so the doubled loop values in writeInstrument
            // cannot overflow an int either.
            if (s.data.size() > 0x7FFFFFFFu / 2) return "sample '" + s.name + "' too long";
            // Negative values are ruled out first, as the casts would turn them into huge sizes.
            if (s.loopStart < 0 || s.loopLength < 0 ||
                static_cast<std::size_t>(s.loopStart) + static_cast<std::size_t>(s.loopLength) > s.data.size())
                return "sample '" + s.name + "' loops past its end";
        }
    }
    const std::uint64_t bytes = writtenSize(m);
    if (bytes > kMaxModuleBytes)
        return "the module would take " + std::to_string(bytes) + " bytes, more than the " +
               std::to_string(kMaxModuleBytes) + " (64 MiB) a module may have to be read";
    return {};
}

// Must change along with write and its helpers. One empty pattern of 64 rows and 4 channels gives
// 336 + 9 + 256 = 601 bytes.
std::uint64_t writtenSize(const Module& m) {
    std::uint64_t bytes = 336;
    for (const Pattern& p : m.patterns) {
        bytes += 9;
        for (const Cell& c : p.cells)
            bytes += 1u + (c.note != 0) + (c.instrument != 0) + (c.volume != 0) + (c.effect != 0) + (c.param != 0);
    }
    for (const Instrument& in : m.instruments) {
        bytes += 263;
        for (const Sample& s : in.samples) bytes += 40 + 2 * static_cast<std::uint64_t>(s.data.size());
    }
    return bytes;
}

// Size an image should have by its own headers, which may exceed size when it is cut short; 0 if
// it is not an XM image of version 0x0104. Reads past the end yield 0. A bare 336-byte header
// announcing 2 patterns and 1 instrument gives 336 + 18 + 29 = 383.
std::uint64_t declaredSize(const std::uint8_t* data, std::size_t size) {
    auto u16 = [&](std::uint64_t at) -> std::uint64_t { return at + 2 <= size ? static_cast<std::uint64_t>(data[at] | data[at + 1] << 8) : 0; };
    auto u32 = [&](std::uint64_t at) -> std::uint64_t { return at + 4 <= size ? u16(at) | u16(at + 2) << 16 : 0; };
    if (size < 80 || std::memcmp(data, "Extended Module: ", 17) != 0 || u16(58) != 0x0104) return 0;
    std::uint64_t at = 60 + u32(60);
    const std::uint64_t patterns = u16(70), instruments = u16(72);
    // A part that starts where the image has ended needs its header at least.
    std::uint64_t p = 0, i = 0;
    for (; p < patterns && at < size; ++p) at += u32(at) + u16(at + 7);
    at += (patterns - p) * 9;
    for (; i < instruments && at < size; ++i) {
        const std::uint64_t header = u32(at), samples = u16(at + 27);
        const std::uint64_t sampleHeader = samples > 0 ? u32(at + 29) : 0;
        std::uint64_t next = at + header, sampleBytes = 0;
        // The sample headers lie back to back, so their data lengths can be summed before stepping
        // over the data.
        for (std::uint64_t k = 0; k < samples; ++k) sampleBytes += u32(next + k * sampleHeader);
        at = next + samples * sampleHeader + sampleBytes;
    }
    return at + (instruments - i) * 29;
}

std::vector<std::uint8_t> write(const Module& m) {
    Out o;
    o.text("Extended Module: ", 17);
    o.text(m.name, 20);
    o.u8(0x1A);
    o.text(m.tracker, 20);
    o.u16(0x0104);
    // Counted from this field: 4 bytes, eight 16-bit values and the 256-byte order table. With the
    // 60 bytes before it, patterns start at 336.
    o.u32(276);
    o.u16(static_cast<int>(m.orders.size()));
    o.u16(m.restart);
    o.u16(m.channels);
    o.u16(static_cast<int>(m.patterns.size()));
    o.u16(static_cast<int>(m.instruments.size()));
    o.u16(m.linearFrequencies ? 1 : 0);
    o.u16(m.speed);
    o.u16(m.bpm);
    for (int i = 0; i < 256; ++i) o.u8(i < static_cast<int>(m.orders.size()) ? m.orders[static_cast<std::size_t>(i)] : 0);
    for (const Pattern& p : m.patterns) writePattern(o, p, m.channels);
    for (const Instrument& in : m.instruments) writeInstrument(o, in);
    return o.b;
}

}  // namespace xm
