// A small in-memory model of an XM module (FastTracker 2 "Extended Module",
// version 1.04) and its writer. Used by the song generator and by tests that
// need a module with known contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xm {

// What a module may hold and still load: the limits of the format as the
// player library enforces them.
constexpr int kMaxRows = 256;            // rows of one pattern (at least 1)
constexpr int kMaxPatterns = 256;
constexpr int kMaxOrders = 256;          // order list entries (at least 1)
constexpr int kMaxInstruments = 128;
constexpr int kMaxSamples = 16;          // samples of one instrument
constexpr int kMinSpeed = 1, kMaxSpeed = 31;    // ticks a row in the header
constexpr int kMinBpm = 32, kMaxBpm = 255;      // header BPM
constexpr int kMaxEnvelopePoints = 12;
constexpr int kMaxFadeout = 0xFFF;
constexpr std::size_t kMaxModuleBytes = std::size_t{64} << 20;  // what the tools read as a module

// One pattern cell as stored in the file. note: 0 none, 1..96 (1 = C-0),
// 97 key-off. instrument: 0 none, 1..128. volume: the volume column byte
// (0 none, 0x10..0x50 set volume 0..64, others are column effects).
struct Cell {
    std::uint8_t note = 0;
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0;
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

constexpr std::uint8_t kKeyOff = 97;

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows * channels, row by row
    Cell& at(int row, int channel, int channels) { return cells[static_cast<std::size_t>(row * channels + channel)]; }
};

struct EnvelopePoint {
    int tick = 0;   // x
    int value = 0;  // 0..64
};

struct Envelope {
    std::vector<EnvelopePoint> points;  // up to 12; empty = off
    int sustain = -1;                   // point index or -1
    int loopStart = -1, loopEnd = -1;   // point indices or -1
};

struct Sample {
    std::string name;
    std::vector<std::int16_t> data;  // 16-bit mono
    int loopStart = 0;               // in sample frames
    int loopLength = 0;              // 0 = no loop
    bool pingPong = false;
    int volume = 64;
    int finetune = 0;                // -128..127
    int panning = 128;
    int relativeNote = 0;            // -96..95
};

struct Instrument {
    std::string name;
    std::vector<Sample> samples;     // at least one
    std::uint8_t noteSample[96] = {}; // sample index per note (0-based note)
    Envelope volumeEnvelope;
    Envelope panningEnvelope;
    int fadeout = 0;                 // 0..0xFFF
    int vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
    std::string name;       // up to 20 characters
    std::string tracker;    // up to 20 characters
    int channels = 4;
    int speed = 6;          // ticks per row
    int bpm = 125;
    int restart = 0;        // order index the song loops to
    bool linearFrequencies = true;
    std::vector<int> orders;  // pattern numbers
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;  // instrument n is entry n-1

    // A pattern of the given rows, all cells empty; returns its number.
    int addPattern(int rows);
};

// "" when m is within the limits above, else what is not.
std::string checkLimits(const Module& m);

// The module as XM 1.04 file bytes.
std::vector<std::uint8_t> write(const Module& m);
// The bytes written for m, without writing them.
std::uint64_t writtenSize(const Module& m);

// How many bytes the parts of an XM 1.04 image say they take (its header,
// patterns, instruments and sample data, walked as far as the image goes);
// 0 when the image is not one of version 1.04.
std::uint64_t declaredSize(const std::uint8_t* data, std::size_t size);

}  // namespace xm
