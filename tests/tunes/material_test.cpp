// What the intro tunes are made of, bar by bar, as the replay routine plays
// them: every tune keeps bringing new bars, and no tune borrows a bar, a
// cell or a filter sweep from another.
//
// A row's event in a voice is what the routine fetched for it: a note (its
// pitch, or for a drum the drum's name), a rest, or nothing (the note
// before goes on). A bar is the events of its rows (16 rows, or the number
// the tune's source states as "N rows a bar").
//   - Within a tune, a bar is new when no earlier bar has the same events in
//     all three voices, all pitches moved together allowed.
//   - Between tunes, the bars of single voices are compared, each moved to
//     its own first pitch: the same rhythm and the same intervals (and the
//     same drums) is the same material, whatever the instruments. Plain
//     bars may recur: a voice holding one or two notes, drums alone, or one
//     pitch on an even grid (a pedal).
//   - Filter sweeps: a cutoff moving one way for half a second or more; two
//     tunes share a sweep when mode, direction, length and travel agree
//     within a quarter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/tunes/tune_source.h"
#include "tests/tunes/voices.h"

namespace {

using tunevoices::kVoices;
constexpr int kTunes = 12;
constexpr int kFrames = 120 * tunevoices::kFramesPerSecond;

int rowsPerBar(int n) {
    std::ifstream in(tunesource::path(n));
    std::stringstream s;
    s << in.rdbuf();
    std::smatch m;
    const std::string text = s.str();
    if (std::regex_search(text, m, std::regex(R"((\d+) rows a bar)"))) return std::stoi(m[1]);
    return 16;
}

// One row of one voice: kind 0 nothing new, 1 rest, 2 pitched note, 3 drum.
struct Event {
    int kind = 0;
    int pitch = 0;
    std::string drum;
    bool operator<(const Event& o) const {
        return std::tie(kind, pitch, drum) < std::tie(o.kind, o.pitch, o.drum);
    }
    bool operator==(const Event& o) const { return kind == o.kind && pitch == o.pitch && drum == o.drum; }
};
using VoiceBar = std::vector<Event>;

struct Tune {
    int number = 0;
    int rowsPerBar = 16;
    double secondsPerFrame = 1.0 / tunevoices::kFramesPerSecond;
    int firstPassFrames = 0;  // up to the loop point
    std::vector<std::array<VoiceBar, kVoices>> bars;
    std::vector<int> barFrame;  // the frame each bar starts in
    std::vector<tunevoices::Frame> frames;
    std::map<int, tunesource::Instrument> instruments;
};

const Tune& tune(int n) {
    static std::map<int, Tune> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    Tune t;
    t.number = n;
    t.rowsPerBar = rowsPerBar(n);
    t.instruments = tunesource::instruments(n);
    t.frames = tunevoices::play(n, kFrames, false).frames;
    t.firstPassFrames = static_cast<int>(t.frames.size());
    for (std::size_t f = 0; f < t.frames.size(); ++f)
        if (t.frames[f].loops != 0) {
            t.firstPassFrames = static_cast<int>(f);
            break;
        }
    int row = 0;
    for (int f = 0; f < t.firstPassFrames; ++f) {
        const tunevoices::Frame& fr = t.frames[static_cast<std::size_t>(f)];
        if (!fr.newRow) continue;
        if (row % t.rowsPerBar == 0) {
            t.bars.emplace_back();
            t.barFrame.push_back(f);
        }
        for (int v = 0; v < kVoices; ++v) {
            const tunevoices::VoiceFrame& vf = fr.voice[static_cast<std::size_t>(v)];
            Event e;
            if (vf.fetched) {
                auto ins = t.instruments.find(vf.instrument);
                if (!vf.gate)
                    e.kind = 1;
                else if (ins != t.instruments.end() && ins->second.is("drum")) {
                    e.kind = 3;
                    e.drum = ins->second.name;
                } else {
                    e.kind = 2;
                    e.pitch = vf.note;
                }
            }
            t.bars.back()[static_cast<std::size_t>(v)].push_back(e);
        }
        ++row;
    }
    // A last bar cut off by the loop point is left out.
    if (!t.bars.empty() && static_cast<int>(t.bars.back()[0].size()) < t.rowsPerBar) {
        t.bars.pop_back();
        t.barFrame.pop_back();
    }
    return cache.emplace(n, std::move(t)).first->second;
}

// --- New bars within a tune ---------------------------------------------------

using FullBar = std::array<VoiceBar, kVoices>;

FullBar movedTogether(FullBar b) {
    int reference = -1;
    for (std::size_t r = 0; r < b[0].size() && reference < 0; ++r)
        for (const VoiceBar& v : b)
            if (v[r].kind == 2) {
                reference = v[r].pitch;
                break;
            }
    for (VoiceBar& v : b)
        for (Event& e : v)
            if (e.kind == 2) e.pitch -= reference;
    return b;
}

struct Stretch {
    double seconds = 0, from = 0, to = 0;
    int bars = 0, distinct = 0;
};

Stretch longestWithoutANewBar(const Tune& t) {
    std::set<FullBar> seen;
    std::vector<int> fresh;  // frames of new bars
    for (std::size_t b = 0; b < t.bars.size(); ++b)
        if (seen.insert(movedTogether(t.bars[b])).second) fresh.push_back(t.barFrame[b]);
    fresh.push_back(t.firstPassFrames);
    Stretch s;
    s.bars = static_cast<int>(t.bars.size());
    s.distinct = static_cast<int>(seen.size());
    for (std::size_t i = 1; i < fresh.size(); ++i) {
        const double gap = (fresh[i] - fresh[i - 1]) * t.secondsPerFrame;
        if (gap > s.seconds) {
            s.seconds = gap;
            s.from = fresh[i - 1] * t.secondsPerFrame;
            s.to = fresh[i] * t.secondsPerFrame;
        }
    }
    return s;
}

class TuneMaterial : public ::testing::TestWithParam<int> {};

// A listener hears something new at least every 24 s until the loop.
TEST_P(TuneMaterial, BringsANewBarAtLeastEvery24Seconds) {
    const Tune& t = tune(GetParam());
    const Stretch s = longestWithoutANewBar(t);
    std::printf("tune %d: %d bars to the loop, %d distinct (%.0f %%); longest without a new bar %.1f s (%.1f to "
                "%.1f s)\n",
                t.number, s.bars, s.distinct, 100.0 * s.distinct / s.bars, s.seconds, s.from, s.to);
    EXPECT_LE(s.seconds, 24.0) << "tune " << t.number << " repeats itself from " << s.from << " to " << s.to << " s";
}

INSTANTIATE_TEST_SUITE_P(AllTunes, TuneMaterial, ::testing::Range(1, kTunes + 1),
                         [](const auto& test) { return "Tune" + std::to_string(test.param); });

// --- Material shared between tunes ----------------------------------------------

// A voice's bar moved to its own first pitch. A bar with drums in it is a
// groove, compared by its rhythm: where the drums fall and where the notes
// between them do, whatever their pitches.
VoiceBar movedAlone(VoiceBar v) {
    const bool groove = std::any_of(v.begin(), v.end(), [](const Event& e) { return e.kind == 3; });
    if (groove) {
        for (Event& e : v)
            if (e.kind == 2) e.pitch = 0;
        return v;
    }
    int reference = -1;
    for (const Event& e : v)
        if (e.kind == 2) {
            reference = e.pitch;
            break;
        }
    for (Event& e : v)
        if (e.kind == 2) e.pitch -= reference;
    return v;
}

// Material of its own, not plain enough to recur by chance: four notes or
// more that are not one pitch on an even grid, or a bar of drums and bass
// together with six strokes or more.
bool distinctive(const VoiceBar& v) {
    int pitched = 0, drums = 0;
    std::set<int> pitches, gaps;
    int last = -1;
    for (std::size_t r = 0; r < v.size(); ++r) {
        if (v[r].kind == 3) ++drums;
        if (v[r].kind != 2) continue;
        ++pitched;
        pitches.insert(v[r].pitch);
        if (last >= 0) gaps.insert(static_cast<int>(r) - last);
        last = static_cast<int>(r);
    }
    const bool pedal = pitches.size() == 1 && gaps.size() <= 1;
    if (drums > 0) return pitched >= 2 && pitched + drums >= 6;
    return pitched >= 4 && !pedal;
}

// The end of a bar that holds a fill: five strokes or more in its last
// half, of more than one drum.
bool fillEnding(const VoiceBar& half) {
    std::set<std::string> kinds;
    int strokes = 0;
    for (const Event& e : half)
        if (e.kind == 3 || e.kind == 2) {
            ++strokes;
            kinds.insert(e.kind == 3 ? e.drum : std::string("pitched"));
        }
    return strokes >= 5 && kinds.size() >= 2 && (kinds.count("pitched") == 0 || kinds.size() >= 3);
}

std::string describe(const VoiceBar& v) {
    std::string s;
    for (const Event& e : v) {
        if (!s.empty()) s += ' ';
        if (e.kind == 0) s += '.';
        else if (e.kind == 1) s += '^';
        else if (e.kind == 2) s += std::to_string(e.pitch);
        else s += e.drum;
    }
    return s;
}

struct Where {
    int tune, bar, voice, row;
};

TEST(TuneMaterialShared, NoTuneBorrowsABarFromAnother) {
    // Every distinctive voice bar, and every bar-long stretch of a melody
    // that starts on a beat, by what it sounds like.
    std::map<std::pair<int, VoiceBar>, std::vector<Where>> material;
    for (int n = 1; n <= kTunes; ++n) {
        const Tune& t = tune(n);
        std::set<std::pair<int, VoiceBar>> inThisTune;
        for (std::size_t b = 0; b < t.bars.size(); ++b)
            for (int v = 0; v < kVoices; ++v) {
                const VoiceBar& bar = t.bars[b][static_cast<std::size_t>(v)];
                // The bar, and the bar-long stretches starting on its other beats.
                const int beat = t.rowsPerBar % 4 == 0 ? 4 : 2;
                for (int offset = 0; offset < t.rowsPerBar; offset += beat) {
                    if (offset > 0 && b + 1 >= t.bars.size()) break;
                    VoiceBar window(bar.begin() + offset, bar.end());
                    if (offset > 0) {
                        const VoiceBar& next = t.bars[b + 1][static_cast<std::size_t>(v)];
                        window.insert(window.end(), next.begin(), next.begin() + offset);
                        // Only for melodies: a cell that starts off the bar line.
                        bool melodic = false;
                        for (std::size_t f = static_cast<std::size_t>(t.barFrame[b]);
                             f < static_cast<std::size_t>(t.barFrame[b + 1]); ++f) {
                            const auto ins = t.instruments.find(t.frames[f].voice[static_cast<std::size_t>(v)].instrument);
                            melodic |= ins != t.instruments.end() && ins->second.is("melody");
                        }
                        if (!melodic) continue;
                    }
                    if (!distinctive(window)) continue;
                    const auto key = std::make_pair(t.rowsPerBar, movedAlone(window));
                    if (inThisTune.insert(key).second)
                        material[key].push_back({n, static_cast<int>(b) + 1, v + 1, offset});
                }
                const VoiceBar half(bar.begin() + t.rowsPerBar / 2, bar.end());
                if (fillEnding(half)) {
                    const auto key = std::make_pair(-t.rowsPerBar, movedAlone(half));
                    if (inThisTune.insert(key).second)
                        material[key].push_back({n, static_cast<int>(b) + 1, v + 1, t.rowsPerBar / 2});
                }
            }
    }
    int shared = 0;
    for (const auto& [key, places] : material) {
        std::set<int> tunes;
        for (const Where& w : places) tunes.insert(w.tune);
        if (tunes.size() < 2) continue;
        ++shared;
        std::string where;
        for (const Where& w : places)
            where += " tune " + std::to_string(w.tune) + " bar " + std::to_string(w.bar) +
                     (w.row ? " from row " + std::to_string(w.row) : std::string()) + " voice " +
                     std::to_string(w.voice) + ";";
        ADD_FAILURE() << "the same bar in" << where << "\n    " << describe(key.second);
    }
    std::printf("%zu distinctive bars and cells compared, %d shared\n", material.size(), shared);
}

// --- Filter sweeps ------------------------------------------------------------------

struct Sweep {
    int tune = 0, mode = 0, direction = 0, frames = 0, travel = 0, at = 0;
};

// The sweeps of a tune's first pass. A sweep cut off by a jump of the
// cutoff (its program started again) or by the loop point is left out: what
// is compared is the gesture a filter program draws whole.
std::vector<Sweep> sweeps(const Tune& t) {
    std::vector<Sweep> out;
    Sweep cur;
    int still = 0;
    auto close = [&](bool whole) {
        if (whole && cur.direction != 0 && cur.frames >= 25) out.push_back(cur);
        cur = Sweep{};
        still = 0;
    };
    for (int f = 1; f < t.firstPassFrames; ++f) {
        const tunevoices::Frame& a = t.frames[static_cast<std::size_t>(f - 1)];
        const tunevoices::Frame& b = t.frames[static_cast<std::size_t>(f)];
        const int mode = (b.modeVolume >> 4) & 7;
        const int d = static_cast<int>(b.cutoff) - static_cast<int>(a.cutoff);
        const int dir = d > 0 ? 1 : d < 0 ? -1 : 0;
        if ((b.resonanceRouting & 7) == 0 || mode == 0) {
            close(true);
            continue;
        }
        const double step = cur.frames > 0 ? static_cast<double>(cur.travel) / cur.frames : 0;
        if (cur.direction != 0 && std::abs(d) > 4 * step + 8) {
            close(false);  // a jump: the program started again
            continue;
        }
        if (dir == 0) {
            if (cur.direction != 0 && ++still <= 4) ++cur.frames;
            else close(true);
            continue;
        }
        if (dir != cur.direction || mode != cur.mode) {
            close(true);
            cur = Sweep{t.number, mode, dir, 0, 0, f};
        }
        still = 0;
        ++cur.frames;
        cur.travel += std::abs(d);
    }
    close(false);
    return out;
}

bool alike(const Sweep& a, const Sweep& b) {
    auto near = [](double x, double y) { return std::fabs(x - y) <= 0.25 * std::max(x, y); };
    return a.mode == b.mode && a.direction == b.direction && near(a.frames, b.frames) && near(a.travel, b.travel);
}

const char* modeName(int mode) {
    static const char* names[8] = {"off", "low-pass", "band-pass", "low+band", "high-pass", "notch", "band+high", "all"};
    return names[mode & 7];
}

TEST(TuneMaterialShared, NoTuneBorrowsAFilterSweep) {
    std::vector<Sweep> all;
    for (int n = 1; n <= kTunes; ++n) {
        const std::vector<Sweep> s = sweeps(tune(n));
        all.insert(all.end(), s.begin(), s.end());
    }
    std::set<std::tuple<int, int, int, int>> reported;  // each pair of tunes once per kind of sweep
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i].tune != all[j].tune && alike(all[i], all[j]) &&
                reported.insert({all[i].tune, all[j].tune, all[i].mode, all[i].direction}).second)
                ADD_FAILURE() << "tunes " << all[i].tune << " (at " << all[i].at / 50.0 << " s) and " << all[j].tune
                              << " (at " << all[j].at / 50.0 << " s) sweep alike: " << modeName(all[i].mode)
                              << (all[i].direction > 0 ? " opening" : " closing") << " over " << all[i].frames
                              << " and " << all[j].frames << " frames by " << all[i].travel << " and " << all[j].travel;
    std::printf("%zu filter sweeps compared\n", all.size());
}

}  // namespace
