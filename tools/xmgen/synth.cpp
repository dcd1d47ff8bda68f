/*
 * Turns a sound's text parameters into 16-bit samples, either a pitched tone that may loop or a
 * drum hit that plays once. checkParams holds the values against the limit tables; tone and drum
 * then read them through the Params accessors with defaults of their own and no range check, so
 * the check belongs before the synthesis. Both fix the length first, price the work and return
 * without samples when it passes the budget. Otherwise they sum into doubles, shape the ends, take
 * out the DC and scale to the wanted peak, in that order. Noise and start phases come from a
 * generator seeded by the caller, so equal parameters and seed repeat the same sound.
 */
#include "tools/xmgen/synth.h"

#include "source/source.h"
#include "tools/xmgen/exact_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Random {
    std::uint32_t state;
    // A state of zero would stay zero under the shifts and xors below and give -1 for ever, so a
    // zero seed is swapped for a fixed nonzero one.
    explicit Random(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double next() {  // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// A point on the unit circle, turned by another: a partial's oscillator.
// Written out rather than std::complex, whose multiply and abs come from
// the C library and may round differently from one build to the other.
struct Phasor {
    double re = 1, im = 0;
    static Phasor at(double angle) { return Phasor{xmath::cos(angle), xmath::sin(angle)}; }
    // Both products need the old real part, so the new one waits in r until im is done.
    void turn(const Phasor& by) {
        const double r = re * by.re - im * by.im;
        im = re * by.im + im * by.re;
        re = r;
    }
    // Rounding in thousands of turns lets the length drift from 1, which would slowly change a
    // partial's loudness; dividing by the length restores it and keeps the angle.
    void normalise() {
        const double length = std::sqrt(re * re + im * im);
        re /= length;
        im /= length;
    }
};

// Second-order filter section (the usual "cookbook" forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad make(const std::string& kind, double hz, double q, double rate) {
        Biquad f;
        // The corner is held to 0.45 of the sample rate, 19845 Hz at 44100, because past half the
        // rate the sine turns negative and the filter would blow up. A low rate thus lowers the
        // corner without notice. q must not be zero.
        const double w = 2 * kPi * std::min(hz, rate * 0.45) / rate;
        const double c = xmath::cos(w), s = xmath::sin(w), alpha = s / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        if (kind == "lp") {
            b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2;
        } else if (kind == "hp") {
            b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2;
        } else {  // band pass, peak gain 1
            b0 = alpha; b1 = 0; b2 = -alpha;
        }
        const double a0 = 1 + alpha;
        f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0;
        f.a1 = -2 * c / a0; f.a2 = (1 - alpha) / a0;
        return f;
    }
    // The last two inputs and outputs live in the object, so each stream needs a filter of its own
    // and one call per sample in order. The older value moves on before the newer one overwrites
    // it.
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

std::vector<std::int16_t> normalise(const std::vector<double>& v, double gain) {
    // The tiny floor keeps an all-zero or empty sound from dividing by zero. Otherwise the loudest
    // sample lands on gain times 32767: with gain 0.85, a peak of 0.5 becomes 27852.
    double peak = 1e-9;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    std::vector<std::int16_t> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(v[i] / peak * gain * 32767.0));
    return out;
}

// Harmonic k's amplitude for the basic waveforms.
double harmonic(const std::string& wave, int k, double duty, const std::vector<double>& harm) {
    if (wave == "sine") return k == 1 ? 1.0 : 0.0;
    if (wave == "saw") return 1.0 / k;
    if (wave == "square") return (k % 2) ? 1.0 / k : 0.0;
    // Odd harmonics with alternating sign, falling with the square of k: 1, then -1/9 for k = 3,
    // then 1/25 for k = 5. The integer division k / 2 picks the sign.
    if (wave == "tri") return (k % 2) ? ((k / 2) % 2 ? -1.0 : 1.0) / (static_cast<double>(k) * k) : 0.0;
    // The duty decides which harmonics vanish: at 0.25 the sine is practically zero for k = 4, 8
    // and so on.
    if (wave == "pulse") return xmath::sin(kPi * k * duty) / k;
    // The list counts from harmonic 1, so its first item is the fundamental; harmonics past its
    // end are silent.
    if (wave == "organ") return k <= static_cast<int>(harm.size()) ? harm[static_cast<std::size_t>(k - 1)] : 0.0;
    return k == 1 ? 1.0 : 0.0;
}

// Rounds to the nearest multiple of grid, but to one step at least, so a low frequency can't
// become zero. On a 10 Hz grid 437 becomes 440 and 3 becomes 10. A grid of 0 means no loop and
// leaves hz alone.
double onGrid(double hz, double grid) { return grid > 0 ? std::max(1.0, std::round(hz / grid)) * grid : hz; }


// --- DC -----------------------------------------------------------------------

// The slowly moving mean of a sound, its DC: a player turns it into a thump
// at every note and an offset under the whole mix. Two running means of
// 25 ms (a triangle of 50 ms, whose response falls to nothing at 40 Hz)
// follow it while the sound changes; a loop repeats one period of the
// sound, so its DC is its mean, one number, and the loop stays seamless.
std::vector<double> slowMean(const std::vector<double>& v, double rate, std::size_t loopStart) {
    const std::size_t n = v.size();
    // A caller without a loop passes the size as loopStart.
    const bool looped = loopStart < n;
    std::vector<double> mean(n, 0.0);
    if (n == 0) return mean;
    double loopMean = 0;
    if (looped) {
        for (std::size_t i = loopStart; i < n; ++i) loopMean += v[i];
        loopMean /= static_cast<double>(n - loopStart);
    }
    // The reach to each side of the centre: 551 samples at 44100 Hz, which makes a window of 1103.
    const std::size_t half = std::max<std::size_t>(1, static_cast<std::size_t>(rate * 0.0125 + 0.5));
    // The sound, and after its end the loop going on; at the ends the
    // running means narrow to what there is.
    std::vector<double> x(v);
    // Two passes of a window reaching half to each side look 2 * half samples ahead, so that much
    // of the loop is appended. The modulo wraps round again where the loop is shorter than that.
    if (looped)
        for (std::size_t k = 0; k < 2 * half; ++k) x.push_back(v[loopStart + k % (n - loopStart)]);
    // A running mean over 2 half + 1 samples, narrower at the ends.
    auto running = [half](const std::vector<double>& in) {
        // sums[i] holds the total of the first i samples, so each mean costs one subtraction
        // however wide the window is.
        std::vector<double> sums(in.size() + 1, 0.0), out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) sums[i + 1] = sums[i] + in[i];
        for (std::size_t i = 0; i < in.size(); ++i) {
            // lo is included and hi is not. With half = 2, sample 0 averages samples 0 to 2 and
            // divides by 3, not 5.
            const std::size_t lo = i >= half ? i - half : 0, hi = std::min(in.size(), i + half + 1);
            out[i] = (sums[hi] - sums[lo]) / static_cast<double>(hi - lo);
        }
        return out;
    };
    const std::vector<double> m = running(running(x));
    for (std::size_t i = 0; i < n; ++i) mean[i] = looped && i >= loopStart ? loopMean : m[i];
    return mean;
}

// Takes the DC out of a sound (before its level is set) where it carries
// any: where the mean of what it sustains (its loop, or the whole of a
// sound that does not loop) passes 1/1000 of its peak. A sound below that
// is left exactly as it is.
void removeDc(std::vector<double>& v, double rate, std::size_t loopStart) {
    double peak = 0, sum = 0;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    // For a looped sound only the loop is judged, since it is what goes on sounding; the peak
    // above is still taken over the whole sound.
    const std::size_t from = loopStart < v.size() ? loopStart : 0;
    for (std::size_t i = from; i < v.size(); ++i) sum += v[i];
    const double sustained = v.size() > from ? sum / static_cast<double>(v.size() - from) : 0.0;
    // With a peak of 1, a mean of 0.0008 stays and one of 0.002 is removed. Equality returns as
    // well, which covers silence and an empty sound, where both sides are zero.
    if (std::fabs(sustained) <= peak / 1000) return;
    const std::vector<double> mean = slowMean(v, rate, loopStart);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] -= mean[i];
}
}  // namespace

namespace {

// Every parameter a sound reads, with the values it may take.
struct NumberLimit {
    const char* key;
    double lo, hi;
};
// One range serves a key wherever it is read, so lp may be 0 here because tone takes that as no
// filter. A new parameter needs an entry here or in the lists below, or checkParams warns that it
// is ignored.
constexpr NumberLimit kNumbers[] = {
    {"rate", 4000, 96000},  {"vol", 0, 64},         {"pan", 0, 255},       {"pingpong", 0, 1},
    {"loop", 0, 1},         {"voices", 1, 8},       {"length", 0.001, 10}, {"hold", 0, 10},
    {"looplen", 0.001, 10}, {"decay", 0, 60},       {"hdecay", 0, 60},     {"sustain", 0, 1},
    {"attack", 0, 10},      {"duty", 0.01, 0.99},   {"detune", 0, 1200},   {"octave", 0, 4},
    {"lp", 0, 24000},       {"res", 0, 20},         {"span", 0, 16},       {"ratio", 0, 64},
    {"index", 0, 64},       {"idecay", 0, 60},      {"isus", 0, 1},        {"ratio2", 0, 64},
    {"index2", 0, 64},      {"idecay2", 0, 60},     {"gain", 0, 4},        {"cdecay", 0, 60},
    {"clapmix", 0, 1},      {"click", 0, 4},        {"clicklp", 1, 24000}, {"drive", 0, 16},
    {"f0", 1, 20000},       {"f1", 1, 20000},       {"pdecay", 0, 60},     {"tone", 1, 20000},
    {"tdecay", 0, 60},      {"noise", 0, 4},        {"ndecay", 0, 60},     {"hp", 1, 24000},
    {"bp", 1, 24000},
    {"metal", 0, 1},        {"scale", 0.01, 64},
};
constexpr NumberLimit kLists[] = {{"chord", -48, 48}, {"harm", 0, 4}};
constexpr const char* kWaves[] = {"sine", "saw", "square", "tri", "pulse", "organ", "fm"};
// drum compares these names as text. \"noise\" has no branch of its own and is rendered by the
// last else.
constexpr const char* kTypes[] = {"tone", "kick",  "snare", "hat",    "ride",  "clap",
                                  "brush", "tom", "shaker", "noise", "kickclap"};
// Read by the song generator itself.
constexpr const char* kOther[] = {"key", "oct"};

bool finiteIn(const std::string& token, double lo, double hi) {
    double v = 0;
    return source::parseReal(token, lo, hi, v);
}

template <class List>
bool among(const List& list, const std::string& value) {
    for (const char* x : list)
        if (value == x) return true;
    return false;
}

std::string names(const char* const* first, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += (i ? ", " : "") + std::string(first[i]);
    return out;
}

}  // namespace

// Stops at the first bad value with a problem, while an unknown key only adds a warning and the
// walk goes on. The later casts of rate and voices to int rely on the ranges tested here.
bool checkParams(const Params& p, const source::Where& where, source::Problems& problems, source::Problems& warnings) {
    auto fail = [&](const std::string& message) { return problems.add(where, message); };
    for (const auto& [key, value] : p.values) {
        bool known = false;
        for (const NumberLimit& n : kNumbers)
            if (key == n.key) {
                known = true;
                if (!finiteIn(value, n.lo, n.hi)) {
                    char range[64];
                    std::snprintf(range, sizeof range, "%g..%g", n.lo, n.hi);
                    return fail(key + "=" + value + " (must be a number " + range + ")");
                }
            }
        for (const NumberLimit& n : kLists)
            if (key == n.key) {
                known = true;
                std::stringstream ss(value);
                std::string item;
                int count = 0;
                // \"0,4,7\" is read as three items. The count is tested along with each item, so
                // an overlong list ends at its 33rd; an empty value yields no item and is caught
                // after the loop.
                while (std::getline(ss, item, ',')) {
                    ++count;
                    if (!finiteIn(item, n.lo, n.hi) || count > 32)
                        return fail(key + "=" + value + " (a list of at most 32 numbers " + std::to_string(static_cast<int>(n.lo)) +
                             ".." + std::to_string(static_cast<int>(n.hi)) + ")");
                }
                if (count == 0) return fail(key + "= needs at least one number");
            }
        if (key == "wave") {
            known = true;
            if (!among(kWaves, value)) return fail("wave=" + value + " (must be one of " + names(kWaves, std::size(kWaves)) + ")");
        }
        if (key == "type") {
            known = true;
            if (!among(kTypes, value)) return fail("type=" + value + " (must be one of " + names(kTypes, std::size(kTypes)) + ")");
        }
        // These keys are only recognised; their values are not looked at here.
        if (among(kOther, key)) known = true;
        if (!known) warnings.add(where, "warning: no sound reads '" + key + "'; it is ignored");
    }
    return true;
}

double Params::num(const std::string& key, double fallback) const {
    auto it = values.find(key);
    double v = fallback;
    // A value that does not parse counts as a missing one: v is set back to the fallback, whatever
    // the attempt left in it. The huge range leaves the limits to checkParams.
    if (it != values.end() && !source::parseReal(it->second, -1e300, 1e300, v)) v = fallback;
    return v;
}

std::string Params::text(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

std::vector<double> Params::list(const std::string& key) const {
    std::vector<double> out;
    auto it = values.find(key);
    if (it == values.end()) return out;
    std::stringstream ss(it->second);
    std::string item;
    while (std::getline(ss, item, ',')) {
        double v = 0;
        source::parseReal(item, -1e300, 1e300, v);
        // An item is added even if it did not parse, so the later ones keep their positions; for
        // harm the position is the harmonic number.
        out.push_back(v);
    }
    return out;
}

// baseHz must be above zero. The layout in time is settled first, then the same walk over voices
// and partials counts the work and later renders it. FM has a path of its own, and both paths
// share the attack, fade, DC and level steps at the end.
Rendered tone(const Params& p, double baseHz, std::uint32_t seed, std::uint64_t budget) {
    Rendered r;
    r.rate = static_cast<int>(p.num("rate", 22050));
    const double rate = r.rate;
    const bool loop = p.num("loop", 1) != 0;
    const bool layered = p.num("voices", 1) > 1 || p.list("chord").size() > 1;
    // A single voice repeats exactly after a tenth of a second; layered
    // voices and chords need a longer loop so that their slow beating fits.
    const double loopSeconds = p.num("looplen", layered ? 1.0 : 0.1);
    const double hold = loop ? p.num("hold", 0.25) : 0.0;
    // A looped sample is the hold, where the envelope moves, followed by one pass of the loop.
    // hold and looplen have no effect on a one-shot, nor length on a loop.
    const double seconds = loop ? hold + loopSeconds : p.num("length", 1.5);
    const std::string wave = p.text("wave", "saw");
    const double duty = p.num("duty", 0.25);
    const std::vector<double> harm = p.list("harm");
    std::vector<double> chord = p.list("chord");
    // Without a chord there is still one note, at 0 semitones, so that the voice walk runs.
    if (chord.empty()) chord.push_back(0);
    const int voices = std::max(1, static_cast<int>(p.num("voices", 1)));
    const double detune = p.num("detune", 8);
    const double decay = p.num("decay", 0), hdecay = p.num("hdecay", 0), sustain = p.num("sustain", 0);
    const double attack = std::max(0.001, p.num("attack", 0.003));
    const double lp = p.num("lp", 0), res = p.num("res", 0);
    const double span = p.num("span", 1.9);
    // A frequency that is a multiple of 1 / loopSeconds completes whole cycles in the loop: with
    // 0.1 s the grid is 10 Hz, and 440 Hz makes 44 cycles.
    const double grid = loop ? 1.0 / loopSeconds : 0.0;
    const double octaveUp = p.num("octave", 0);  // extra partial set an octave up, relative level

    const double root = onGrid(baseHz, grid);
    // Reports the pitch after rounding to the grid, which can differ from the baseHz asked for.
    r.rootHz = root;
    const std::size_t n = static_cast<std::size_t>(std::lround(seconds * rate));

    // The voices, and the partials of each: walked once to count the work,
    // then again to sum them.
    auto eachVoice = [&](auto&& voice) {
        // Spreads the voices evenly across the detune on both sides: three voices at 8 give -8, 0
        // and +8 cents. A single voice gets 0, which also avoids dividing by voices - 1 = 0.
        for (double semis : chord)
            for (int v = 0; v < voices; ++v) voice(semis, voices > 1 ? detune * (2.0 * v / (voices - 1) - 1.0) : 0.0);
    };
    auto eachPartial = [&](double semis, double cents, auto&& partial) {
        const double f0 = baseHz * xmath::exp2(semis / 12.0 + cents / 1200.0);
        for (int set = 0; set < (octaveUp > 0 ? 2 : 1); ++set) {
            // Partials are exact multiples of a fundamental on the
            // loop's frequency grid, so the loop joins seamlessly.
            const double fs = onGrid(f0 * (set ? 2.0 : 1.0), grid);
            const double level = set ? octaveUp : 1.0;
            for (int k = 1;; ++k) {
                const double f = fs * k;
                // Only frequency ends this loop, even for a sine, whose higher harmonics are all
                // zero. The second test keeps partials clear of half the rate, where they would
                // fold back as false tones. With span 1.9 the first allows 10000 Hz, but at 22050
                // the second already stops at 9922.5. A span of 0 switches the first off.
                if (f * span > 19000.0 || f > 0.45 * rate) break;
                const double a = harmonic(wave, k, duty, harm) * level;
                if (a != 0) partial(f, a, k);
            }
        }
    };
    // An FM voice counts as three sines, the carrier and two modulators. Counting draws no random
    // numbers, so it does not disturb the phases picked later.
    std::uint64_t oscillators = 0;
    if (wave == "fm") eachVoice([&](double, double) { oscillators += 3; });
    else eachVoice([&](double semis, double cents) { eachPartial(semis, cents, [&](double, double, int) { ++oscillators; }); });
    r.work = oscillators * n;
    // Leaves before the buffer is allocated. The caller can tell by work being above the budget;
    // there are no samples then.
    if (r.work > budget) return r;
    std::vector<double> out(n, 0.0);
    Random random(seed);

    // Falls from 1 towards sustain, with about 37 % of the way left after decay seconds. A decay
    // of 0 means a steady full level.
    auto envelope = [&](double t, double rateScale) {
        if (decay <= 0) return 1.0;
        return sustain + (1 - sustain) * xmath::exp(-t * rateScale / decay);
    };

    if (wave == "fm") {
        const double ratio = p.num("ratio", 1), index = p.num("index", 1.5);
        const double idecay = p.num("idecay", 0.3), isus = p.num("isus", 0.2);
        const double ratio2 = p.num("ratio2", 0), index2 = p.num("index2", 0), idecay2 = p.num("idecay2", 0.05);
        eachVoice([&](double semis, double cents) {
            const double f = onGrid(baseHz * xmath::exp2(semis / 12.0 + cents / 1200.0), grid);
            // The modulators are put on the grid like the carrier; one off it would end the loop
            // in mid-cycle and click at the join.
            const double fm = onGrid(f * ratio, grid), fm2 = onGrid(f * ratio2, grid);
            // A random start phase anywhere on the circle keeps the voices from all starting in
            // step.
            double pc = random.next() * kPi, pm = 0, pm2 = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // In a looped sound time stands still once hold is reached, so the modulation
                // depth and level stay constant through the loop. 1e9 simply lies beyond the end
                // of a one-shot.
                const double t = std::min(static_cast<double>(i) / rate, loop ? hold : 1e9);
                const double ind = index * (isus + (1 - isus) * xmath::exp(-t / idecay));
                const double ind2 = index2 * xmath::exp(-t / idecay2);
                const double y = xmath::sin(pc + ind * xmath::sin(pm) + ind2 * xmath::sin(pm2));
                out[i] += y * envelope(t, 1.0);
                pc += 2 * kPi * f / rate;
                pm += 2 * kPi * fm / rate;
                pm2 += 2 * kPi * fm2 / rate;
            }
        });
    } else {
        eachVoice([&](double semis, double cents) {
            eachPartial(semis, cents, [&](double f, double a, int k) {
                // Here lp is no running filter but a gain worked out for each partial. At f = lp
                // it is 0.71, then raised by 1 + res; an octave above it is 0.24 and the resonance
                // bump has practically vanished.
                if (lp > 0) {
                    const double x = f / lp;
                    a /= std::sqrt(1 + x * x * x * x);
                    a *= 1 + res * xmath::exp(-((x - 1) / 0.2) * ((x - 1) / 0.2));
                }
                // One turn by this step per sample replaces a sine call per sample and partial.
                const Phasor step = Phasor::at(2 * kPi * f / rate);
                Phasor phasor = Phasor::at(random.next() * kPi);
                // Higher harmonics die faster: with hdecay 0.5 the third has a scale of 2 and
                // falls twice as fast as the first.
                const double scale = 1 + hdecay * (k - 1);
                // The envelope falls by a constant factor a sample,
                // and stands still from the loop start on.
                const double fall = decay > 0 ? xmath::exp(-scale / (decay * rate)) : 1.0;
                // Without a decay this is 1, which cancels g below and leaves the level constant.
                const double still = decay > 0 ? sustain : 1.0;
                const std::size_t holdEnd = loop ? static_cast<std::size_t>(std::lround(hold * rate)) : n;
                double g = 1.0;
                for (std::size_t i = 0; i < n; ++i) {
                    out[i] += a * (still + (1 - still) * g) * phasor.im;
                    // g last changes on the way to sample holdEnd - 1, so the loop has the same
                    // level throughout. With a hold of 0 it stays at 1.
                    if (i + 1 < holdEnd) g *= fall;
                    phasor.turn(step);
                    if ((i & 1023) == 0) phasor.normalise();
                }
            });
        });
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (t < attack) out[i] *= t / attack;
        if (!loop) {  // short fade so the sample ends in silence
            const double left = seconds - t;
            if (left < 0.01) out[i] *= left / 0.01;
        }
    }
    // Must round just as holdEnd does above, so that the envelope stops where the loop begins. For
    // a one-shot it is n, which removeDc takes as no loop.
    const std::size_t loopStart = loop ? static_cast<std::size_t>(std::lround(hold * rate)) : n;
    // Comes before the scaling because taking out the mean moves the peak.
    removeDc(out, rate, loopStart);
    r.data = normalise(out, p.num("gain", 0.85));
    if (loop) {
        r.loopStart = static_cast<int>(loopStart);
        // The loop runs to the end of the sample: at 40000 Hz, a hold of 0.25 s and a loop of 0.1
        // s give a start of 10000 and a length of 4000.
        r.loopLength = static_cast<int>(n) - r.loopStart;
    }
    return r;
}

namespace {

// A snare's noise dies away over ndecay seconds, its body over tdecay; a
// snare without ndecay lets the noise follow its decay.
double noiseDecay(const Params& p, double decay) { return p.num("ndecay", decay); }

// The decay that sets how long a drum's sample lasts.
double longestDecay(const Params& p, const std::string& type, double decay) {
    // Follows the noise if a snare sets ndecay, or a long hiss would be cut off. With ndecay 0.4
    // the default length is 0.4 * 4 + 0.02 = 1.62 s; with only the default decay of 0.16 it is
    // 0.66 s.
    return type == "snare" && p.has("ndecay") ? noiseDecay(p, decay) : decay;
}

}  // namespace

Rendered drum(const Params& p, std::uint32_t seed, std::uint64_t budget) {
    // The type is replaced in both copies, so the recursion goes one level deep. The other keys
    // are shared, rate among them, and so the two results line up sample by sample.
    if (p.text("type", "") == "kickclap") {
        // Kick and clap struck together, for grooves where both fall on
        // the same row of one channel.
        Params kick = p, clap = p;
        kick.values["type"] = std::string("kick");
        // Both parts are rendered at full scale; the wanted gain is applied once, to the sum.
        kick.values["gain"] = std::string("1");
        clap.values["type"] = std::string("clap");
        clap.values["decay"] = p.text("cdecay", "0.12");
        clap.values["gain"] = std::string("1");
        // Each part takes its length from its own decay, so a length given for a kickclap has no
        // effect.
        kick.values.erase("length");
        clap.values.erase("length");
        const Rendered a = drum(kick, seed, budget);
        if (a.work > budget) return a;
        // The next seed gives the clap a noise different from the kick's click. The subtraction
        // can't wrap, as the kick was just found to fit the budget.
        const Rendered b = drum(clap, seed + 1, budget - a.work);
        if (b.work > budget - a.work) {
            Rendered over;
            // The total is above the budget, so the caller sees the same sign as for a single drum
            // over it.
            over.work = a.work + b.work;
            return over;
        }
        const double mix = p.num("clapmix", 0.5);
        // Sized for the longer part; the shorter one adds nothing after its end.
        std::vector<double> sum(std::max(a.data.size(), b.data.size()), 0.0);
        for (std::size_t i = 0; i < a.data.size(); ++i) sum[i] += a.data[i] / 32767.0;
        for (std::size_t i = 0; i < b.data.size(); ++i) sum[i] += mix * b.data[i] / 32767.0;
        Rendered r;
        r.rate = a.rate;
        r.work = a.work + b.work;
        r.data = normalise(sum, p.num("gain", 0.9));
        return r;
    }
    Rendered r;
    r.rate = static_cast<int>(p.num("rate", 44100));
    const double rate = r.rate;
    const std::string type = p.text("type", "kick");
    Random random(seed);
    const double decay = p.num("decay", type == "kick" ? 0.4 : type == "hat" ? 0.05 : type == "ride" ? 1.2 : 0.16);
    // Four decays leave under 2 % of the level. The cap of 3 s applies to the default only: a
    // ride's 1.2 would give 4.82 s and gets 3.
    const double seconds = p.num("length", std::min(3.0, longestDecay(p, type, decay) * 4 + 0.02));
    const std::size_t n = static_cast<std::size_t>(std::lround(seconds * rate));
    // A few filters and oscillators a sample, a dozen for the metal bank.
    r.work = n * 8;
    if (r.work > budget) return r;
    std::vector<double> out(n, 0.0);

    // A bank of detuned square waves: the metallic part of hats and rides.
    const double metalHz[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    auto metal = [&](std::size_t i, double scale) {
        double s = 0;
        const double t = static_cast<double>(i) / rate;
        // Each square is +1 in the first half of its cycle and -1 in the second; dividing the sum
        // by six keeps the bank within -1 to 1, like the noise it is mixed with.
        for (double hz : metalHz) s += std::fmod(t * hz * scale, 1.0) < 0.5 ? 1.0 : -1.0;
        return s / 6.0;
    };

    // A tom is the same falling sine with other defaults: it starts and ends higher and has no
    // click.
    if (type == "kick" || type == "tom") {
        const double f0 = p.num("f0", type == "kick" ? 150 : 220), f1 = p.num("f1", type == "kick" ? 45 : 110);
        const double pdecay = p.num("pdecay", type == "kick" ? 0.035 : 0.06);
        const double click = p.num("click", type == "kick" ? 0.35 : 0.0), drive = p.num("drive", 1.5);
        Biquad clickFilter = Biquad::make("lp", p.num("clicklp", 5000), 0.7, rate);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The pitch slides from f0 to f1; a default kick goes from 150 towards 45 Hz and is
            // near 84 after 0.035 s.
            const double f = f1 + (f0 - f1) * xmath::exp(-t / pdecay);
            // The phase is summed step by step because the frequency changes; a sine of f * t
            // would bend the pitch wrongly.
            phase += 2 * kPi * f / rate;
            double y = xmath::sin(phase) * xmath::exp(-t / decay);
            y += click * clickFilter(random.next()) * xmath::exp(-t / 0.004);
            // tanh flattens the peaks, so a higher drive adds overtones more than level, which is
            // set later anyway.
            out[i] = xmath::tanh(drive * y);
        }
    } else if (type == "snare") {
        const double toneHz = p.num("tone", 185), tdecay = p.num("tdecay", 0.06), noise = p.num("noise", 0.7);
        const double ndecay = noiseDecay(p, decay);
        Biquad hp = Biquad::make("hp", p.num("hp", 900), 0.7, rate), lp = Biquad::make("lp", p.num("lp", 8000), 0.7, rate);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The body starts half as high again, 277.5 Hz for a tone of 185, and settles within a
            // few hundredths of a second.
            phase += 2 * kPi * toneHz * (1 + 0.5 * xmath::exp(-t / 0.01)) / rate;
            // noise shifts the balance: at 0.7 the body gets 0.3 and the hiss 1.4.
            const double body = xmath::sin(phase) * xmath::exp(-t / tdecay) * (1 - noise);
            const double hiss = lp(hp(random.next())) * xmath::exp(-t / ndecay) * noise * 2.0;
            out[i] = xmath::tanh(1.2 * (body + hiss));
        }
    } else if (type == "hat" || type == "ride" || type == "shaker") {
        const double metalMix = p.num("metal", type == "shaker" ? 0.0 : 0.5);
        const double attack = p.num("attack", type == "shaker" ? 0.012 : 0.0005);
        Biquad hp = Biquad::make("hp", p.num("hp", type == "ride" ? 5000 : 7000), 0.7, rate);
        // The same high pass a second time for a steeper cut. It must be a separate object, since
        // each keeps its own history.
        Biquad hp2 = Biquad::make("hp", p.num("hp", type == "ride" ? 5000 : 7000), 0.7, rate);
        Biquad bp = Biquad::make("bp", p.num("bp", type == "ride" ? 8000 : 10000), 0.8, rate);
        const double scale = p.num("scale", type == "ride" ? 3.1 : 4.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double y = (1 - metalMix) * random.next() + metalMix * metal(i, scale);
            y = hp2(hp(y));
            if (type == "ride") y = 0.6 * y + 0.8 * bp(y);
            double env = xmath::exp(-t / decay);
            if (t < attack) env *= t / attack;
            // A ride is a quarter short ping of 30 ms and three quarters long decay. The attack
            // ramp acts on the long part only.
            if (type == "ride") env = 0.25 * xmath::exp(-t / 0.03) + 0.75 * env;
            out[i] = y * env;
        }
    } else if (type == "clap") {
        Biquad bp = Biquad::make("bp", p.num("bp", 1200), 1.2, rate), hp = Biquad::make("hp", 600, 0.7, rate);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double env = 0;
            // Three bursts 11 ms apart, each falling to about a tenth before the next, imitate
            // several hands. From 33 ms on the tail starts again at full level and follows decay.
            for (double start : {0.0, 0.011, 0.022})
                if (t >= start && t < start + 0.011) env = std::max(env, xmath::exp(-(t - start) / 0.005));
            if (t >= 0.033) env = xmath::exp(-(t - 0.033) / decay);
            out[i] = bp(hp(random.next())) * env;
        }
    } else if (type == "brush") {
        Biquad hp = Biquad::make("hp", p.num("hp", 900), 0.7, rate), lp = Biquad::make("lp", p.num("lp", 5000), 0.7, rate);
        const double attack = p.num("attack", 0.02);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double env = xmath::exp(-t / decay);
            if (t < attack) env *= t / attack;
            out[i] = lp(hp(random.next())) * env;
        }
    } else {  // plain filtered noise burst
        Biquad lp = Biquad::make("lp", p.num("lp", 3000), 0.7, rate);
        for (std::size_t i = 0; i < n; ++i) out[i] = lp(random.next()) * xmath::exp(-static_cast<double>(i) / rate / decay);
    }
    // Ease the tail into silence.
    for (std::size_t i = 0; i < n; ++i) {
        // The last 10 ms fall in a straight line, as the decay alone may still be audible where
        // the sample is cut.
        const double left = seconds - static_cast<double>(i) / rate;
        if (left < 0.01) out[i] *= left / 0.01;
    }
    // Passing n as the loop start marks the sound as not looped, so its mean is judged over the
    // whole length.
    removeDc(out, rate, n);
    r.data = normalise(out, p.num("gain", 0.9));
    return r;
}

}  // namespace synth
