// xmgen: builds an XM module from a song source text, synthesizing the
// instruments' samples; or embeds finished modules into a C++ source.
//
//   xmgen SONG.txt CREDITS.txt OUT.xm
//   xmgen --embed OUT.cpp SONG1.xm SONG2.xm SONG3.xm SONG4.xm
//
// The song source format is described in docs/songs/format.md.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/xmgen/synth.h"
#include "tools/xmgen/xm_writer.h"

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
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

std::map<std::string, std::string> readCredits(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot read");
    std::map<std::string, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return out;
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
                if (j == i) fail(where, "number expected in " + tok);
                const int v = std::atoi(tok.substr(i, j - i).c_str());
                if (m == '@') c.instrument = static_cast<std::uint8_t>(v);
                else {
                    if (v > 64) fail(where, "volume above 64 in " + tok);
                    c.volume = static_cast<std::uint8_t>(0x10 + v);
                }
                i = j;
            } else if (m == 'x') {
                if (i + 3 > tok.size()) fail(where, "effect needs 3 characters in " + tok);
                const int e = effectNumber(tok[i]);
                if (e < 0) fail(where, "bad effect in " + tok);
                c.effect = static_cast<std::uint8_t>(e);
                c.param = static_cast<std::uint8_t>(std::strtol(tok.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 3;
            } else {
                fail(where, "cannot read " + tok);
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
            const int count = tok.size() > 1 ? std::atoi(tok.c_str() + 1) : 1;
            if (count <= 0) fail(where, "bad count in " + tok);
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
            fail(where, "cannot read " + tok);
        }
        if (note >= 0) {
            if (note > 95) fail(where, "note too high in " + tok);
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

Chord parseChord(const std::string& s, int defaultRows, const std::string& where) {
    Chord c;
    std::string name = s;
    const auto colon = s.find(':');
    c.rows = defaultRows;
    if (colon != std::string::npos) {
        name = s.substr(0, colon);
        c.rows = std::atoi(s.c_str() + colon + 1);
    }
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
        if (w.rfind("sus=", 0) == 0) e.sustain = std::atoi(w.c_str() + 4);
        else if (w.rfind("loop=", 0) == 0) {
            e.loopStart = std::atoi(w.c_str() + 5);
            e.loopEnd = std::atoi(w.c_str() + w.find('-') + 1);
        } else {
            const auto colon = w.find(':');
            if (colon == std::string::npos) fail(where, "envelope point expected: " + w);
            e.points.push_back({std::atoi(w.c_str()), std::atoi(w.c_str() + colon + 1)});
        }
    }
    if (e.points.size() > 12) fail(where, "more than 12 envelope points");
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

xm::Sample makeSample(const synth::Params& p, double baseHz, int key, const std::string& name) {
    xm::Sample s;
    s.name = name;
    const std::string type = p.text("type", "tone");
    synth::Rendered r;
    if (isDrum(type)) {
        r = synth::drum(p, hashName(name));
        tune(s, 48 - key + 12 * std::log2(r.rate / 8363.0));
    } else {
        r = synth::tone(p, baseHz, hashName(name));
        tune(s, 48 - 57 + 12 * std::log2(440.0 * r.rate / (8363.0 * r.rootHz)));
    }
    s.data = std::move(r.data);
    s.loopStart = r.loopStart;
    s.loopLength = r.loopLength;
    s.pingPong = p.num("pingpong", 0) != 0;
    s.volume = static_cast<int>(p.num("vol", 64));
    s.panning = static_cast<int>(p.num("pan", 128));
    return s;
}

double noteHz(int note) { return 440.0 * std::pow(2.0, (note - 57) / 12.0); }

void buildInstrument(Song& song, int number, const std::string& name, const synth::Params& p,
                     const std::vector<synth::Params>& parts, xm::Instrument in) {
    in.name = name;
    std::fill(std::begin(in.noteSample), std::end(in.noteSample), 0);
    if (!parts.empty()) {
        // A kit: each part sits on its own key.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const int key = parseNote(parts[i].text("key", "C-4"));
            if (key < 0) fail(name, "part needs key=NOTE");
            in.samples.push_back(makeSample(parts[i], noteHz(key), key, name + " " + parts[i].text("type", "")));
            in.noteSample[key] = static_cast<std::uint8_t>(i);
        }
    } else if (isDrum(p.text("type", "tone"))) {
        const int key = parseNote(p.text("key", "C-4"));
        in.samples.push_back(makeSample(p, 0, key, name));
    } else {
        // One bandlimited sample per octave.
        const std::string oct = p.text("oct", "4-4");
        const int lo = std::atoi(oct.c_str()), hi = std::atoi(oct.c_str() + oct.find('-') + 1);
        if (lo < 0 || hi > 7 || hi < lo) fail(name, "bad oct=" + oct);
        for (int o = lo; o <= hi; ++o)
            in.samples.push_back(makeSample(p, noteHz(12 * o), 12 * o, name + " o" + std::to_string(o)));
        for (int n = 0; n < 96; ++n) in.noteSample[n] = static_cast<std::uint8_t>(std::clamp(n / 12, lo, hi) - lo);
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
    reader.instrument = kv.count("inst") ? std::atoi(kv.at("inst").c_str()) : 0;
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
    const int length = kv.count("len") ? std::atoi(kv.at("len").c_str()) : total;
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

Song parseSong(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot read");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(trim(stripComment(line)));

    Song song;
    song.module.channels = 4;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::string where = path + ":" + std::to_string(li + 1);
        const std::vector<std::string> w = split(lines[li]);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "song") {
            song.key = w.at(1);
        } else if (cmd == "speed") {
            song.speed = std::atoi(w.at(1).c_str());
        } else if (cmd == "bpm") {
            song.bpm = std::atoi(w.at(1).c_str());
        } else if (cmd == "restart") {
            song.restart = std::atoi(w.at(1).c_str());
        } else if (cmd == "alias") {
            if (w.size() != 4 || w[2] != "=") fail(where, "alias NAME = TOKEN");
            song.aliases[w[1]] = w[3];
        } else if (cmd == "prog") {
            const auto kv = keyValues(w, 2);
            const int per = kv.count("per") ? std::atoi(kv.at("per").c_str()) : 16;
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
            for (const auto& [k, v] : keyValues(w, 2)) set[k == "maj" ? "" : k] = std::atoi(v.c_str());
            song.chordSets[w.at(1)] = set;
        } else if (cmd == "inst") {
            const int number = std::atoi(w.at(1).c_str());
            const auto q1 = lines[li].find('"'), q2 = lines[li].find('"', q1 + 1);
            if (number < 1 || number > 128 || q1 == std::string::npos || q2 == std::string::npos)
                fail(where, "inst N \"Name\" params");
            const std::string name = lines[li].substr(q1 + 1, q2 - q1 - 1);
            synth::Params p;
            p.values = keyValues(split(lines[li].substr(q2 + 1)), 0);
            std::vector<synth::Params> parts;
            xm::Instrument instrument;
            for (++li; li < lines.size(); ++li) {
                const std::string sub = path + ":" + std::to_string(li + 1);
                const std::vector<std::string> s = split(lines[li]);
                if (s.empty()) continue;
                if (s[0] == "end") break;
                if (s[0] == "venv") instrument.volumeEnvelope = parseEnvelope(s, sub);
                else if (s[0] == "penv") instrument.panningEnvelope = parseEnvelope(s, sub);
                else if (s[0] == "fade") instrument.fadeout = std::atoi(s.at(1).c_str());
                else if (s[0] == "autovib") {
                    instrument.vibratoType = std::atoi(s.at(1).c_str());
                    instrument.vibratoSweep = std::atoi(s.at(2).c_str());
                    instrument.vibratoDepth = std::atoi(s.at(3).c_str());
                    instrument.vibratoRate = std::atoi(s.at(4).c_str());
                } else if (s[0] == "part") {
                    synth::Params part;
                    part.values = keyValues(s, 1);
                    parts.push_back(part);
                } else fail(sub, "unknown instrument line " + s[0]);
            }
            buildInstrument(song, number, name, p, parts, instrument);
        } else if (cmd == "track" && keyValues(w, 2).count("from")) {
            // A copy of another track, its notes moved by shift semitones.
            const auto kv = keyValues(w, 2);
            auto it = song.tracks.find(kv.at("from"));
            if (it == song.tracks.end()) fail(where, "unknown track " + kv.at("from"));
            std::vector<xm::Cell> cells = it->second;
            const int shift = kv.count("shift") ? std::atoi(kv.at("shift").c_str()) : 0;
            for (xm::Cell& c : cells) {
                if (c.note == 0 || c.note == xm::kKeyOff) continue;
                const int n = c.note + shift;
                if (n < 1 || n > 96) fail(where, "shifted note out of range");
                c.note = static_cast<std::uint8_t>(n);
            }
            if (kv.count("inst"))
                for (xm::Cell& c : cells)
                    if (c.instrument != 0) c.instrument = static_cast<std::uint8_t>(std::atoi(kv.at("inst").c_str()));
            song.tracks[w.at(1)] = cells;
        } else if (cmd == "track") {
            const auto kv = keyValues(w, 2);
            TokenReader reader(song, where);
            reader.instrument = kv.count("inst") ? std::atoi(kv.at("inst").c_str()) : 0;
            std::vector<xm::Cell> cells;
            for (++li; li < lines.size(); ++li) {
                const std::string sub = path + ":" + std::to_string(li + 1);
                reader.where = sub;
                const std::vector<std::string> s = split(lines[li]);
                if (!s.empty() && s[0] == "end") break;
                for (const std::string& tok : s) {
                    if (tok == "|") continue;
                    for (const xm::Cell& c : reader.read(tok)) cells.push_back(c);
                }
            }
            if (kv.count("len")) cells.resize(static_cast<std::size_t>(std::atoi(kv.at("len").c_str())));
            if (cells.empty()) fail(where, "empty track");
            song.tracks[w.at(1)] = cells;
        } else if (cmd == "gen") {
            const auto kv = keyValues(w, 2);
            std::vector<std::string> tokens;
            bool after = false;
            for (std::size_t i = 2; i < w.size(); ++i) {
                if (w[i] == ":") { after = true; continue; }
                if (after && w[i] != "|") tokens.push_back(w[i]);
            }
            if (tokens.empty()) fail(where, "gen NAME params : tokens");
            song.tracks[w.at(1)] = generate(song, kv, tokens, where);
        } else if (cmd == "pattern") {
            const auto kv = keyValues(w, 2);
            const int rows = kv.count("rows") ? std::atoi(kv.at("rows").c_str()) : 64;
            std::size_t eq = 2;
            while (eq < w.size() && w[eq] != "=") ++eq;
            if (eq + 5 != w.size()) fail(where, "pattern NAME [rows=N] = t0 t1 t2 t3");
            const int number = song.module.addPattern(rows);
            xm::Pattern& pat = song.module.patterns[static_cast<std::size_t>(number)];
            for (int c = 0; c < 4; ++c) {
                const std::string& t = w[eq + 1 + static_cast<std::size_t>(c)];
                if (t == "-") continue;
                auto it = song.tracks.find(t);
                if (it == song.tracks.end()) fail(where, "unknown track " + t);
                // A shorter track repeats, but only a whole number of times:
                // anything else is a miscounted row.
                if (rows % static_cast<int>(it->second.size()) != 0)
                    fail(where, "track " + t + " has " + std::to_string(it->second.size()) + " rows, pattern " +
                                    std::to_string(rows));
                for (int r = 0; r < rows; ++r)
                    pat.at(r, c, 4) = it->second[static_cast<std::size_t>(r) % it->second.size()];
            }
            song.patternNumbers[w.at(1)] = number;
        } else if (cmd == "order") {
            for (std::size_t i = 1; i < w.size(); ++i) {
                std::string name = w[i];
                int times = 1;
                const auto star = name.find('*');
                if (star != std::string::npos) {
                    times = std::atoi(name.c_str() + star + 1);
                    name = name.substr(0, star);
                }
                auto it = song.patternNumbers.find(name);
                if (it == song.patternNumbers.end()) fail(where, "unknown pattern " + name);
                for (int k = 0; k < times; ++k) {
                    song.module.orders.push_back(it->second);
                    song.orderNames.push_back(name);
                }
            }
        } else {
            fail(where, "unknown command " + cmd);
        }
    }
    for (std::size_t i = 0; i < song.module.instruments.size(); ++i)
        if (song.module.instruments[i].samples.empty()) fail(path, "instrument " + std::to_string(i + 1) + " missing");
    if (song.module.orders.empty() || song.module.orders.size() > 256) fail(path, "order list must have 1..256 entries");
    song.module.speed = song.speed;
    song.module.bpm = song.bpm;
    song.module.restart = song.restart;
    return song;
}

int embed(const std::string& out, const std::vector<std::string>& inputs) {
    std::ofstream o(out);
    o << "// Generated by xmgen from the song sources; do not edit.\n#include \"assets/assets.h\"\n\nnamespace {\n";
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        std::ifstream in(inputs[k], std::ios::binary);
        if (!in) fail(inputs[k], "cannot read");
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A string literal compiles far faster than a list of numbers; the
        // array has room for the literal's closing NUL, which is not counted.
        o << "const std::uint8_t song" << k + 1 << "[" << bytes.size() + 1 << "] =\n\"";
        static const char* hex = "0123456789abcdef";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            o << "\\x" << hex[b >> 4] << hex[b & 15];
            if (i % 64 == 63) o << "\"\n\"";
        }
        o << "\";\n";
    }
    o << "}  // namespace\n\nconst EmbeddedBlob moduleImages[5] = {\n    {nullptr, 0},\n";
    for (std::size_t k = 0; k < inputs.size(); ++k) o << "    {song" << k + 1 << ", sizeof song" << k + 1 << " - 1},\n";
    o << "};\n";
    return o.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() >= 2 && args[0] == "--embed") return embed(args[1], {args.begin() + 2, args.end()});
        if (args.size() != 3) {
            std::cerr << "usage: xmgen SONG.txt CREDITS.txt OUT.xm | xmgen --embed OUT.cpp XM...\n";
            return 2;
        }
        Song song = parseSong(args[0]);
        const auto credits = readCredits(args[1]);
        auto title = credits.find(song.key + ".title");
        auto composer = credits.find(song.key + ".composer");
        if (title == credits.end() || composer == credits.end()) fail(args[1], "no credits for " + song.key);
        song.module.name = title->second.substr(0, 20);
        song.module.tracker = composer->second.substr(0, 20);
        const std::vector<std::uint8_t> bytes = xm::write(song.module);
        std::ofstream out(args[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) fail(args[2], "cannot write");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "xmgen: " << e.what() << '\n';
        return 1;
    }
}
