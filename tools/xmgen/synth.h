// Sample synthesis for the song generator: tones built from partials
// (bandlimited per octave), two-operator FM tones, and drum sounds made from
// noise, filters and swept oscillators.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "source/source.h"

namespace synth {

// Named numeric and list parameters of one sound, e.g. "decay=0.4".
struct Params {
    std::map<std::string, std::string> values;
    double num(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    std::vector<double> list(const std::string& key) const;  // "1,0.5,0.25"
    bool has(const std::string& key) const { return values.count(key) != 0; }
};

// Checks every value of p against the parameter table (numbers finite and
// within their ranges, names among the known ones); false at the first
// problem, added at where. A parameter no sound reads is kept and named in
// warnings.
bool checkParams(const Params& p, const source::Where& where, source::Problems& problems, source::Problems& warnings);

struct Rendered {
    // The work the sound costs: samples times the oscillators summed into
    // each. When it is more than the budget given, nothing is rendered.
    std::uint64_t work = 0;
    std::vector<std::int16_t> data;
    int rate = 44100;
    int loopStart = 0, loopLength = 0;
    double rootHz = 0;  // frequency that sounds at native rate; 0 for drums
};

// A pitched sound whose lowest tone is near baseHz, for notes up to about
// an octave above it (higher partials are left out so nothing aliases).
Rendered tone(const Params& p, double baseHz, std::uint32_t seed, std::uint64_t budget);
// An unpitched sound (kick, snare, hat, clap, ride, brush, tom, shaker).
Rendered drum(const Params& p, std::uint32_t seed, std::uint64_t budget);

}  // namespace synth
