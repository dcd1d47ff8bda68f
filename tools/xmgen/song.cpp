// The song source reader of xmgen; the format is described in
// docs/songs/format.md.
#include "tools/xmgen/song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/source/source.h"
#include "tools/xmgen/exact_math.h"
#include "tools/xmgen/synth.h"
#include "tools/xmgen/xm_writer.h"

namespace {

// How long a track or a gen line may grow, and a chord may last, in rows: far
// more than any song uses, small enough that a typo cannot eat the memory.
constexpr int kMaxTrackRows = 65536;
constexpr int kMaxChordRows = 4096;

// Made printable here: a message may quote any bytes of the source.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(source::printable(where + ": " + what));
}

// A whole-token integer within [lo, hi], or a located error naming the field.
int number(const std::string& token, int lo, int hi, const std::string& where, const std::string& field) {
    long long v = 0;
    if (!source::parseInt(token, lo, hi, v))
        fail(where, field + " " + source::quote(token) + " is not a whole number " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

// The one value of a "speed N"-style line.
const std::string& onlyValue(const std::vector<std::string>& w, const std::string& where) {
    if (w.size() != 2) fail(where, w[0] + " needs exactly one value");
    return w[1];
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// '#' starts a comment at the start of a line or after blanks (so that
// sharps in note names such as C#5 stay).
std::string stripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// "C-4", "C#4", "Db4" -> 0-based note (C-0 = 0); -1 if not a note.
int parseNote(const std::string& s) {
    if (s.size() < 3) return -1;
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (s[0] < 'A' || s[0] > 'G') return -1;
    int n = semis[s[0] - 'A'];
    if (s[1] == '#') n += 1;
    else if (s[1] == 'b') n -= 1;
    else if (s[1] != '-') return -1;
    if (s[2] < '0' || s[2] > '7') return -1;
    return (s[2] - '0') * 12 + n;
}

int effectNumber(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

struct Chord {
    int root = 0;              // pitch class
    std::string quality;       // "", "m", "7", "maj7", ...
    std::vector<int> intervals;
    int rows = 16;
};

std::vector<int> qualityIntervals(const std::string& q) {
    static const std::map<std::string, std::vector<int>> table = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},    {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"m9", {0, 3, 7, 10, 14}}, {"9", {0, 4, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
        {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},     {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},
        {"dim", {0, 3, 6}},       {"m7b5", {0, 3, 6, 10}},  {"add9", {0, 4, 7, 14}}, {"7sus4", {0, 5, 7, 10}},
    };
    auto it = table.find(q);
    if (it == table.end()) return {};
    return it->second;
}

struct Song {
    std::string key;
    int speed = 6, bpm = 125, restart = 0;
    std::map<std::string, std::string> aliases;
    std::map<std::string, std::vector<Chord>> progressions;
    std::map<std::string, std::map<std::string, int>> chordSets;
    std::map<std::string, std::vector<xm::Cell>> tracks;
    std::map<std::string, int> patternNumbers;
    std::vector<std::string> orderNames;
    xm::Module module;
};

// Turns tokens into rows for one channel. The tokens of a gen line name
// chord tones; those of a track name notes.
struct TokenReader {
    TokenReader(const Song& s, const std::string& w) : song(s), where(w) {}
    const Song& song;
    std::string where;
    int instrument = 0;
    const Chord* chord = nullptr;      // gen lines: the chord of the span
    const Chord* nextChord = nullptr;  // for approach notes
    int low = 0;                       // gen lines: lowest note of the root window
    const std::map<std::string, int>* chordSet = nullptr;
    bool arpeggio = false;
    xm::Cell lastEffect;               // repeated by ~N

    int chordRoot() const { return low + ((chord->root - low) % 12 + 12) % 12; }

    void modifiers(const std::string& tok, std::size_t i, xm::Cell& c) {
        while (i < tok.size()) {
            const char m = tok[i++];
            if (m == '@' || m == 'v') {
                std::size_t j = i;
                while (j < tok.size() && std::isdigit(static_cast<unsigned char>(tok[j]))) ++j;
                if (j == i) fail(where, "number expected in " + source::quote(tok));
                const std::string digits = tok.substr(i, j - i);
                if (m == '@') c.instrument = static_cast<std::uint8_t>(number(digits, 1, xm::kMaxInstruments, where, "instrument in " + tok));
                else c.volume = static_cast<std::uint8_t>(0x10 + number(digits, 0, 64, where, "volume in " + tok));
                i = j;
            } else if (m == 'x') {
                if (i + 3 > tok.size()) fail(where, "effect needs 3 characters in " + source::quote(tok));
                const int e = effectNumber(tok[i]);
                if (e < 0) fail(where, "bad effect in " + source::quote(tok));
                c.effect = static_cast<std::uint8_t>(e);
                unsigned long long param = 0;
                if (!source::parseUnsignedBase(tok.substr(i + 1, 2), 16, 0xFF, param))
                    fail(where, "effect parameter in " + source::quote(tok) + " is not two hex digits");
                c.param = static_cast<std::uint8_t>(param);
                i += 3;
            } else {
                fail(where, "cannot read " + source::quote(tok));
            }
        }
    }

    // Chord-tone symbol at tok[0..] -> note, or -1.
    int chordTone(const std::string& tok, std::size_t& i) {
        if (chord == nullptr) return -1;
        const char s = tok[i];
        const std::vector<int>& iv = chord->intervals;
        int offset = 0;
        bool known = true;
        switch (s) {
            case '1': offset = 0; break;
            case '2': offset = 2; break;
            case '3': offset = iv[1]; break;
            case '4': offset = 5; break;
            case '5': offset = iv[2]; break;
            case '6': offset = 9; break;
            case '7': offset = iv.size() > 3 ? iv[3] : (iv[1] == 3 ? 10 : 11); break;
            case '8': offset = 12; break;
            case '9': offset = 14; break;
            default: known = false;
        }
        int note = -1;
        if (known) {
            note = chordRoot() + offset;
        } else if (s == 'a' || s == 'A') {
            const Chord* next = nextChord ? nextChord : chord;
            const int nextRoot = low + ((next->root - low) % 12 + 12) % 12;
            note = nextRoot + (s == 'a' ? -1 : 1);
        } else {
            return -1;
        }
        ++i;
        while (i < tok.size() && (tok[i] == '\'' || tok[i] == ',')) note += tok[i++] == '\'' ? 12 : -12;
        return note;
    }

    std::vector<xm::Cell> read(const std::string& token) {
        std::string tok = token;
        // Aliases stand for a note with modifiers; more modifiers may follow.
        for (const auto& [name, value] : song.aliases) {
            if (tok.rfind(name, 0) == 0 && (tok.size() == name.size() || tok[name.size()] == '@' ||
                                             tok[name.size()] == 'v' || tok[name.size()] == 'x')) {
                tok = value + tok.substr(name.size());
                break;
            }
        }
        std::vector<xm::Cell> rows;
        xm::Cell c;
        if (tok[0] == '_' || tok[0] == '~') {
            const int count = tok.size() > 1 ? number(tok.substr(1), 1, kMaxTrackRows, where, "row count in " + tok) : 1;
            xm::Cell fill;
            if (tok[0] == '~') {
                fill.effect = lastEffect.effect;
                fill.param = lastEffect.param;
            }
            return std::vector<xm::Cell>(static_cast<std::size_t>(count), fill);
        }
        std::size_t i = 0;
        int note = -1;
        if (tok[0] == '.') {
            i = 1;
        } else if (tok[0] == '^') {
            c.note = xm::kKeyOff;
            i = 1;
        } else if (tok[0] == 'X' && chord != nullptr) {
            note = chordRoot();
            i = 1;
            if (chordSet != nullptr) {
                auto it = chordSet->find(chord->quality);
                if (it == chordSet->end()) it = chordSet->find(chord->intervals[1] == 3 ? "m" : "");
                if (it == chordSet->end()) fail(where, "chord set has no instrument for '" + chord->quality + "'");
                c.instrument = static_cast<std::uint8_t>(it->second);
            }
            if (arpeggio) {
                const std::vector<int>& iv = chord->intervals;
                const int x = iv[1], y = iv.size() > 3 ? iv[3] : iv[2];
                c.effect = 0;
                c.param = static_cast<std::uint8_t>((std::min(x, 15) << 4) | std::min(y, 15));
            }
        } else if ((note = parseNote(tok)) >= 0) {
            i = 3;
        } else if ((note = chordTone(tok, i)) >= 0) {
        } else {
            fail(where, "cannot read " + source::quote(tok));
        }
        if (note >= 0) {
            if (note > 95) fail(where, "note too high in " + source::quote(tok));
            c.note = static_cast<std::uint8_t>(note + 1);
            if (c.instrument == 0) c.instrument = static_cast<std::uint8_t>(instrument);
        }
        modifiers(tok, i, c);
        if (c.effect != 0 || c.param != 0) lastEffect = c;
        else if (c.note != 0) lastEffect = xm::Cell{};
        rows.push_back(c);
        return rows;
    }
};

std::map<std::string, std::string> keyValues(const std::vector<std::string>& words, std::size_t from) {
    std::map<std::string, std::string> kv;
    for (std::size_t i = from; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos) continue;
        kv[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return kv;
}

// The KEY=VALUE options of a command line, from after its name up to a ':'
// or '=' word; anything else there, or a key the command does not take, is
// an error.
std::map<std::string, std::string> options(const std::vector<std::string>& words, const std::string& where,
                                           std::initializer_list<const char*> known) {
    std::map<std::string, std::string> kv;
    for (std::size_t i = 2; i < words.size() && words[i] != ":" && words[i] != "="; ++i) {
        const auto eq = words[i].find('=');
        const std::string key = eq == std::string::npos ? words[i] : words[i].substr(0, eq);
        bool ok = eq != std::string::npos;
        if (ok) {
            ok = false;
            for (const char* k : known) ok = ok || key == k;
        }
        if (!ok) {
            std::string list;
            for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k) + "=";
            fail(where, words[0] + " takes " + list + "; not '" + words[i] + "'");
        }
        if (kv.count(key)) fail(where, key + "= given twice");
        kv[key] = words[i].substr(eq + 1);
    }
    return kv;
}

// "track NAME from=OTHER ...": a copy, not rows of its own.
bool copiesTrack(const std::vector<std::string>& words) {
    for (std::size_t i = 2; i < words.size() && words[i] != ":" && words[i] != "="; ++i)
        if (words[i].rfind("from=", 0) == 0) return true;
    return false;
}

Chord parseChord(const std::string& s, int defaultRows, const std::string& where) {
    Chord c;
    std::string name = s;
    const auto colon = s.find(':');
    c.rows = defaultRows;
    if (colon != std::string::npos) {
        name = s.substr(0, colon);
        long long rows = 0;
        if (!source::parseInt(s.substr(colon + 1), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), rows))
            fail(where, "chord length in " + s + " is not a whole number");
        c.rows = static_cast<int>(rows);
    }
    if (c.rows < 1) fail(where, "chord length " + std::to_string(c.rows) + " (a chord needs at least one row)");
    if (c.rows > kMaxChordRows) fail(where, "chord length " + std::to_string(c.rows) + " (at most " + std::to_string(kMaxChordRows) + " rows)");
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};
    if (name.empty() || name[0] < 'A' || name[0] > 'G') fail(where, "bad chord " + s);
    c.root = semis[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') { c.root += 1; ++i; }
    else if (i < name.size() && name[i] == 'b') { c.root -= 1; ++i; }
    c.root = (c.root + 12) % 12;
    c.quality = name.substr(i);
    c.intervals = qualityIntervals(c.quality);
    if (c.intervals.empty()) fail(where, "unknown chord quality in " + s);
    return c;
}

xm::Envelope parseEnvelope(const std::vector<std::string>& words, const std::string& where) {
    xm::Envelope e;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.rfind("sus=", 0) == 0) e.sustain = number(w.substr(4), 0, xm::kMaxEnvelopePoints - 1, where, "sus");
        else if (w.rfind("loop=", 0) == 0) {
            const auto dash = w.find('-', 5);
            if (dash == std::string::npos) fail(where, "loop=A-B expected: " + w);
            e.loopStart = number(w.substr(5, dash - 5), 0, xm::kMaxEnvelopePoints - 1, where, "loop start");
            e.loopEnd = number(w.substr(dash + 1), 0, xm::kMaxEnvelopePoints - 1, where, "loop end");
            if (e.loopEnd < e.loopStart) fail(where, "loop " + w.substr(5) + " ends before it starts");
        } else {
            const auto colon = w.find(':');
            if (colon == std::string::npos) fail(where, "envelope point expected: " + w);
            const int tick = number(w.substr(0, colon), 0, 0xFFFF, where, "envelope tick");
            const int value = number(w.substr(colon + 1), 0, 64, where, "envelope value");
            if (!e.points.empty() && tick <= e.points.back().tick)
                fail(where, "envelope point " + w + " does not come after the one before");
            e.points.push_back({tick, value});
        }
    }
    if (e.points.size() > static_cast<std::size_t>(xm::kMaxEnvelopePoints)) fail(where, "more than 12 envelope points");
    const int last = static_cast<int>(e.points.size()) - 1;
    if (e.sustain > last) fail(where, "sus=" + std::to_string(e.sustain) + " names no point (points 0.." + std::to_string(last) + ")");
    if (e.loopEnd > last) fail(where, "loop end " + std::to_string(e.loopEnd) + " names no point (points 0.." + std::to_string(last) + ")");
    return e;
}

bool isDrum(const std::string& type) {
    return type == "kick" || type == "snare" || type == "hat" || type == "ride" || type == "clap" ||
           type == "brush" || type == "tom" || type == "shaker" || type == "noise" || type == "kickclap";
}

std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// Relative note and finetune that make the sample sound right.
void tune(xm::Sample& s, double semitones) {
    int rel = static_cast<int>(std::lround(semitones));
    int fine = static_cast<int>(std::lround((semitones - rel) * 128.0));
    if (fine > 127) fine = 127;
    if (fine < -128) fine = -128;
    s.relativeNote = rel;
    s.finetune = fine;
}

// Set while a source is only being checked: every sample is one silent frame.
bool synthesizeSamples = true;
// The synthesis work allowed, and what the song's instruments have taken.
song::Budget budget;
std::uint64_t songWork = 0;

std::string workText(std::uint64_t work) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(work));
    return text;
}

xm::Sample makeSample(const synth::Params& p, double baseHz, int key, const std::string& name,
                      std::uint64_t& instrumentWork, const std::string& where) {
    xm::Sample s;
    s.name = name;
    if (!synthesizeSamples) {
        s.data.assign(1, 0);
        s.volume = static_cast<int>(p.num("vol", 64));
        s.panning = static_cast<int>(p.num("pan", 128));
        return s;
    }
    const std::string type = p.text("type", "tone");
    const std::uint64_t left = std::min(budget.instrument - std::min(budget.instrument, instrumentWork),
                                        budget.song - std::min(budget.song, songWork));
    synth::Rendered r = isDrum(type) ? synth::drum(p, hashName(name), left) : synth::tone(p, baseHz, hashName(name), left);
    if (r.work > left) {
        const std::uint64_t instrument = instrumentWork + r.work;
        if (instrument > budget.instrument)
            fail(where, name + ": its synthesis takes " + workText(instrument) + " sample-oscillators, more than the " +
                            workText(budget.instrument) +
                            " an instrument may (fewer voices, chord notes or octaves, a shorter length, a lower "
                            "rate or a larger span)");
        fail(where, name + ": the song's instruments up to here take " + workText(songWork + r.work) +
                        " sample-oscillators, more than the " + workText(budget.song) + " a song may");
    }
    instrumentWork += r.work;
    songWork += r.work;
    if (isDrum(type))
        tune(s, 48 - key + 12 * xmath::log2(r.rate / 8363.0));
    else
        tune(s, 48 - 57 + 12 * xmath::log2(440.0 * r.rate / (8363.0 * r.rootHz)));
    s.data = std::move(r.data);
    s.loopStart = r.loopStart;
    s.loopLength = r.loopLength;
    s.pingPong = p.num("pingpong", 0) != 0;
    s.volume = static_cast<int>(p.num("vol", 64));
    s.panning = static_cast<int>(p.num("pan", 128));
    return s;
}

double noteHz(int note) { return 440.0 * xmath::exp2((note - 57) / 12.0); }

void buildInstrument(Song& song, int number, const std::string& name, const synth::Params& p,
                     const std::vector<synth::Params>& parts, xm::Instrument in, const std::string& where) {
    in.name = name;
    std::fill(std::begin(in.noteSample), std::end(in.noteSample), 0);
    std::uint64_t work = 0;
    if (!parts.empty()) {
        // A kit: each part sits on its own key.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const int key = parseNote(parts[i].text("key", "C-4"));
            if (key < 0) fail(where, name + ": part needs key=NOTE");
            in.samples.push_back(makeSample(parts[i], noteHz(key), key, name + " " + parts[i].text("type", ""), work, where));
            in.noteSample[key] = static_cast<std::uint8_t>(i);
        }
    } else if (isDrum(p.text("type", "tone"))) {
        const int key = parseNote(p.text("key", "C-4"));
        in.samples.push_back(makeSample(p, 0, key, name, work, where));
    } else {
        // One bandlimited sample per octave.
        const std::string oct = p.text("oct", "4-4");
        long long lo = -1, hi = -1;
        const auto dash = oct.find('-');
        if (dash == std::string::npos || !source::parseInt(oct.substr(0, dash), 0, 7, lo) ||
            !source::parseInt(oct.substr(dash + 1), 0, 7, hi) || hi < lo)
            fail(where, name + ": oct=" + oct + " is not LOW-HIGH with octaves 0..7");
        for (long long o = lo; o <= hi; ++o)
            in.samples.push_back(makeSample(p, noteHz(12 * static_cast<int>(o)), 12 * static_cast<int>(o),
                                            name + " o" + std::to_string(o), work, where));
        for (int n = 0; n < 96; ++n)
            in.noteSample[n] = static_cast<std::uint8_t>(std::clamp<long long>(n / 12, lo, hi) - lo);
    }
    if (static_cast<int>(song.module.instruments.size()) < number) song.module.instruments.resize(static_cast<std::size_t>(number));
    song.module.instruments[static_cast<std::size_t>(number - 1)] = in;
}

// Lays a gen line's tokens over the spans of a chord progression.
std::vector<xm::Cell> generate(Song& song, const std::map<std::string, std::string>& kv,
                               const std::vector<std::string>& tokens, const std::string& where) {
    auto pit = song.progressions.find(kv.count("prog") ? kv.at("prog") : "");
    if (pit == song.progressions.end()) fail(where, "unknown prog");
    const std::vector<Chord>& prog = pit->second;
    TokenReader reader(song, where);
    reader.instrument = kv.count("inst") ? number(kv.at("inst"), 0, xm::kMaxInstruments, where, "inst") : 0;
    reader.low = kv.count("low") ? parseNote(kv.at("low")) : 36;
    if (reader.low < 0) fail(where, "bad low=");
    reader.arpeggio = kv.count("arp") && kv.at("arp") == "1";
    if (kv.count("set")) {
        auto sit = song.chordSets.find(kv.at("set"));
        if (sit == song.chordSets.end()) fail(where, "unknown chord set");
        reader.chordSet = &sit->second;
    }
    int total = 0;
    for (const Chord& c : prog) total += c.rows;
    const int length = kv.count("len") ? number(kv.at("len"), 1, kMaxTrackRows, where, "len") : total;
    if (length > kMaxTrackRows) fail(where, "the chords add up to " + std::to_string(length) + " rows, more than " + std::to_string(kMaxTrackRows));
    std::vector<xm::Cell> out;
    for (std::size_t ci = 0; static_cast<int>(out.size()) < length; ci = (ci + 1) % prog.size()) {
        const Chord& chord = prog[ci];
        reader.chord = &chord;
        reader.nextChord = &prog[(ci + 1) % prog.size()];
        std::vector<xm::Cell> span;
        for (std::size_t ti = 0; static_cast<int>(span.size()) < chord.rows; ti = (ti + 1) % tokens.size()) {
            for (const xm::Cell& c : reader.read(tokens[ti])) span.push_back(c);
        }
        span.resize(static_cast<std::size_t>(chord.rows));
        out.insert(out.end(), span.begin(), span.end());
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

Song parseSong(const std::string& path, std::string_view text, std::vector<std::string>& warnings) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(trim(stripComment(line)));

    Song song;
    song.module.channels = 4;
    std::string restartLine = path;
    std::vector<std::string> patternLines;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::string where = path + ":" + std::to_string(li + 1);
        const std::vector<std::string> w = split(lines[li]);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "song") {
            song.key = onlyValue(w, where);
        } else if (cmd == "speed") {
            song.speed = number(onlyValue(w, where), xm::kMinSpeed, xm::kMaxSpeed, where, "speed");
        } else if (cmd == "bpm") {
            song.bpm = number(onlyValue(w, where), xm::kMinBpm, xm::kMaxBpm, where, "bpm");
        } else if (cmd == "restart") {
            song.restart = number(onlyValue(w, where), 0, xm::kMaxOrders - 1, where, "restart");
            restartLine = where;
        } else if (cmd == "alias") {
            if (w.size() != 4 || w[2] != "=") fail(where, "alias NAME = TOKEN");
            song.aliases[w[1]] = w[3];
        } else if (cmd == "prog") {
            const auto kv = options(w, where, {"per"});
            if (w.size() < 2) fail(where, "prog NAME [per=N] : chords");
            const int per = kv.count("per") ? number(kv.at("per"), 1, kMaxChordRows, where, "per") : 16;
            std::vector<Chord> chords;
            bool after = false;
            for (std::size_t i = 2; i < w.size(); ++i) {
                if (w[i] == ":") { after = true; continue; }
                if (after) chords.push_back(parseChord(w[i], per, where));
            }
            if (chords.empty()) fail(where, "prog NAME [per=N] : chords");
            song.progressions[w.at(1)] = chords;
        } else if (cmd == "chordset") {
            std::map<std::string, int> set;
            if (w.size() < 2) fail(where, "chordset NAME QUALITY=INST ...");
            for (const auto& [k, v] : keyValues(w, 2)) set[k == "maj" ? "" : k] = number(v, 1, xm::kMaxInstruments, where, k);
            song.chordSets[w.at(1)] = set;
        } else if (cmd == "inst") {
            const auto q1 = lines[li].find('"'), q2 = lines[li].find('"', q1 + 1);
            if (w.size() < 3 || q1 == std::string::npos || q2 == std::string::npos) fail(where, "inst N \"Name\" params");
            const int instNumber = number(w[1], 1, xm::kMaxInstruments, where, "instrument number");
            const std::string name = lines[li].substr(q1 + 1, q2 - q1 - 1);
            synth::Params p;
            p.values = keyValues(split(lines[li].substr(q2 + 1)), 0);
            synth::checkParams(p, where, warnings);
            if (p.has("key") && parseNote(p.text("key", "")) < 0) fail(where, "key=" + p.text("key", "") + " is not a note");
            std::vector<synth::Params> parts;
            xm::Instrument instrument;
            for (++li; li < lines.size(); ++li) {
                const std::string sub = path + ":" + std::to_string(li + 1);
                const std::vector<std::string> s = split(lines[li]);
                if (s.empty()) continue;
                if (s[0] == "end") break;
                if (s[0] == "venv") instrument.volumeEnvelope = parseEnvelope(s, sub);
                else if (s[0] == "penv") instrument.panningEnvelope = parseEnvelope(s, sub);
                else if (s[0] == "fade") instrument.fadeout = number(onlyValue(s, sub), 0, xm::kMaxFadeout, sub, "fade");
                else if (s[0] == "autovib") {
                    if (s.size() != 5) fail(sub, "autovib TYPE SWEEP DEPTH RATE");
                    instrument.vibratoType = number(s[1], 0, 3, sub, "autovib type");
                    instrument.vibratoSweep = number(s[2], 0, 255, sub, "autovib sweep");
                    instrument.vibratoDepth = number(s[3], 0, 15, sub, "autovib depth");
                    instrument.vibratoRate = number(s[4], 0, 63, sub, "autovib rate");
                } else if (s[0] == "part") {
                    synth::Params part;
                    part.values = keyValues(s, 1);
                    synth::checkParams(part, sub, warnings);
                    if (parseNote(part.text("key", "")) < 0) fail(sub, "a part needs key=NOTE");
                    if (parts.size() == static_cast<std::size_t>(xm::kMaxSamples)) fail(sub, "more than 16 parts in one kit");
                    parts.push_back(part);
                } else fail(sub, "unknown instrument line " + source::quote(s[0]));
            }
            if (li == lines.size()) fail(where, "inst without end");
            buildInstrument(song, instNumber, name, p, parts, instrument, where);
        } else if (cmd == "track" && copiesTrack(w)) {
            // A copy of another track, its notes moved by shift semitones.
            const auto kv = options(w, where, {"from", "shift", "inst"});
            auto it = song.tracks.find(kv.at("from"));
            if (it == song.tracks.end()) fail(where, "unknown track " + source::quote(kv.at("from")));
            std::vector<xm::Cell> cells = it->second;
            if (w.size() < 2) fail(where, "track NAME from=OTHER [shift=S] [inst=N]");
            const int shift = kv.count("shift") ? number(kv.at("shift"), -95, 95, where, "shift") : 0;
            const int inst = kv.count("inst") ? number(kv.at("inst"), 1, xm::kMaxInstruments, where, "inst") : 0;
            for (xm::Cell& c : cells) {
                if (c.note == 0 || c.note == xm::kKeyOff) continue;
                const int n = c.note + shift;
                if (n < 1 || n > 96) fail(where, "shifted note out of range");
                c.note = static_cast<std::uint8_t>(n);
            }
            if (inst != 0)
                for (xm::Cell& c : cells)
                    if (c.instrument != 0) c.instrument = static_cast<std::uint8_t>(inst);
            song.tracks[w.at(1)] = cells;
        } else if (cmd == "track") {
            const auto kv = options(w, where, {"inst", "len"});
            if (w.size() < 2) fail(where, "track NAME [inst=N] [len=R]");
            TokenReader reader(song, where);
            reader.instrument = kv.count("inst") ? number(kv.at("inst"), 0, xm::kMaxInstruments, where, "inst") : 0;
            const int len = kv.count("len") ? number(kv.at("len"), 1, kMaxTrackRows, where, "len") : 0;
            std::vector<xm::Cell> cells;
            for (++li; li < lines.size(); ++li) {
                const std::string sub = path + ":" + std::to_string(li + 1);
                reader.where = sub;
                const std::vector<std::string> s = split(lines[li]);
                if (!s.empty() && s[0] == "end") break;
                for (const std::string& tok : s) {
                    if (tok == "|") continue;
                    for (const xm::Cell& c : reader.read(tok)) cells.push_back(c);
                    if (cells.size() > static_cast<std::size_t>(kMaxTrackRows))
                        fail(sub, "track longer than " + std::to_string(kMaxTrackRows) + " rows");
                }
            }
            if (li == lines.size()) fail(where, "track without end");
            if (len != 0) cells.resize(static_cast<std::size_t>(len));
            if (cells.empty()) fail(where, "empty track");
            song.tracks[w.at(1)] = cells;
        } else if (cmd == "gen") {
            const auto kv = options(w, where, {"prog", "low", "inst", "set", "arp", "len"});
            std::vector<std::string> tokens;
            bool after = false;
            for (std::size_t i = 2; i < w.size(); ++i) {
                if (w[i] == ":") { after = true; continue; }
                if (after && w[i] != "|") tokens.push_back(w[i]);
            }
            if (tokens.empty() || w.size() < 2) fail(where, "gen NAME params : tokens");
            song.tracks[w.at(1)] = generate(song, kv, tokens, where);
        } else if (cmd == "pattern") {
            const auto kv = options(w, where, {"rows"});
            const int rows = kv.count("rows") ? number(kv.at("rows"), 1, xm::kMaxRows, where, "rows") : 64;
            if (song.module.patterns.size() == static_cast<std::size_t>(xm::kMaxPatterns))
                fail(where, "more than " + std::to_string(xm::kMaxPatterns) + " patterns");
            std::size_t eq = 2;
            while (eq < w.size() && w[eq] != "=") ++eq;
            if (eq + 5 != w.size()) fail(where, "pattern NAME [rows=N] = t0 t1 t2 t3");
            const int number = song.module.addPattern(rows);
            xm::Pattern& pat = song.module.patterns[static_cast<std::size_t>(number)];
            for (int c = 0; c < 4; ++c) {
                const std::string& t = w[eq + 1 + static_cast<std::size_t>(c)];
                if (t == "-") continue;
                auto it = song.tracks.find(t);
                if (it == song.tracks.end()) fail(where, "unknown track " + source::quote(t));
                // A shorter track repeats, but only a whole number of times:
                // anything else is a miscounted row.
                if (rows % static_cast<int>(it->second.size()) != 0)
                    fail(where, "track " + t + " has " + std::to_string(it->second.size()) + " rows, pattern " +
                                    std::to_string(rows));
                for (int r = 0; r < rows; ++r)
                    pat.at(r, c, 4) = it->second[static_cast<std::size_t>(r) % it->second.size()];
            }
            song.patternNumbers[w.at(1)] = number;
            patternLines.push_back(where);
        } else if (cmd == "order") {
            for (std::size_t i = 1; i < w.size(); ++i) {
                std::string name = w[i];
                int times = 1;
                const auto star = name.find('*');
                if (star != std::string::npos) {
                    times = number(name.substr(star + 1), 1, xm::kMaxOrders, where, "repeat count in " + name);
                    name = name.substr(0, star);
                }
                auto it = song.patternNumbers.find(name);
                if (it == song.patternNumbers.end()) fail(where, "unknown pattern " + source::quote(name));
                if (song.module.orders.size() + static_cast<std::size_t>(times) > static_cast<std::size_t>(xm::kMaxOrders))
                    fail(where, "order list longer than " + std::to_string(xm::kMaxOrders) + " entries");
                for (int k = 0; k < times; ++k) {
                    song.module.orders.push_back(it->second);
                    song.orderNames.push_back(name);
                }
            }
        } else {
            fail(where, "unknown command " + source::quote(cmd));
        }
    }
    for (std::size_t i = 0; i < song.module.instruments.size(); ++i)
        if (song.module.instruments[i].samples.empty()) fail(path, "instrument " + std::to_string(i + 1) + " missing");
    if (song.module.orders.empty() || song.module.orders.size() > 256) fail(path, "order list must have 1..256 entries");
    if (song.restart >= static_cast<int>(song.module.orders.size()))
        fail(restartLine, "restart " + std::to_string(song.restart) + " is past the order list (entries 0.." +
                              std::to_string(song.module.orders.size() - 1) + ")");
    // Every instrument a cell names must exist.
    for (std::size_t pi = 0; pi < song.module.patterns.size(); ++pi) {
        for (const xm::Cell& c : song.module.patterns[pi].cells)
            if (c.instrument > song.module.instruments.size())
                fail(patternLines[pi], "instrument " + std::to_string(c.instrument) + " is used but no inst line defines it");
    }
    song.module.speed = song.speed;
    song.module.bpm = song.bpm;
    song.module.restart = song.restart;
    return song;
}

}  // namespace

namespace song {

Parsed parse(const std::string& file, std::string_view text, bool synthesize, const Budget& limits) {
    synthesizeSamples = synthesize;
    budget = limits;
    songWork = 0;
    Parsed out;
    Song s = parseSong(file, text, out.warnings);
    out.key = s.key;
    out.module = std::move(s.module);
    return out;
}

Made make(const std::string& songFile, std::string_view songText, const std::string& creditsFile,
          std::string_view creditsText) {
    // The same line ends and byte-order mark rules as a source read from a file.
    Parsed song = parse(songFile, source::normaliseText(songText));
    if (song.key.empty()) fail(songFile, "no 'song KEY' line (the credits key)");
    std::vector<source::LineProblem> problems;
    const source::KeyValues credits =
        source::parseKeyValues(creditsFile, source::normaliseText(creditsText), source::Separator::Equals, problems);
    if (!problems.empty()) source::fail({creditsFile, problems[0].line}, problems[0].message);
    const source::Entry* title = credits.find(song.key + ".title");
    const source::Entry* composer = credits.find(song.key + ".composer");
    if (title == nullptr || composer == nullptr) fail(creditsFile, "no credits for " + song.key);
    song.module.name = title->value.substr(0, 20);
    song.module.tracker = composer->value.substr(0, 20);
    const std::string problem = xm::checkLimits(song.module);
    if (!problem.empty()) fail(songFile, problem);
    return Made{xm::write(song.module), std::move(song.warnings)};
}

}  // namespace song
