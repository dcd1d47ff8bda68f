// The song source reader of xmgen; the format is described in
// docs/songs/format.md.
#include "tools/xmgen/song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/xmgen/exact_math.h"
#include "tools/xmgen/synth.h"
#include "tools/xmgen/xm_writer.h"

namespace {

using source::Problems;
using source::Where;

// How long a track or a gen line may grow, and a chord may last, in rows: far
// more than any song uses, small enough that a typo cannot eat the memory.
constexpr int kMaxTrackRows = 65536;
constexpr int kMaxChordRows = 4096;

// A whole-token integer within [lo, hi], or a located problem naming the field.
bool number(const std::string& token, int lo, int hi, const Where& where, const std::string& field, int& value,
            Problems& problems) {
    // On failure value is left as it was, so a caller's default survives. The range is tested on
    // the 64-bit v, which is why the cast to int below cannot lose anything as long as lo and hi
    // are ints.
    long long v = 0;
    if (!source::parseInt(token, lo, hi, v))
        return problems.add(where, field + " " + source::quote(token) + " is not a whole number " + std::to_string(lo) +
                                       ".." + std::to_string(hi));
    value = static_cast<int>(v);
    return true;
}

// The one value of a "speed N"-style line, or null with the problem.
const std::string* onlyValue(const std::vector<std::string>& w, const Where& where, Problems& problems) {
    // The pointer leads into w itself, so it is good only while the caller's word list lives. Two
    // words means the command and one value; "speed" alone and "speed 6 7" both end in the problem
    // below.
    if (w.size() == 2) return &w[1];
    problems.add(where, w[0] + " needs exactly one value");
    return nullptr;
}

// A "speed N"-style line's number.
bool onlyNumber(const std::vector<std::string>& w, int lo, int hi, const Where& where, const std::string& field,
                int& value, Problems& problems) {
    const std::string* v = onlyValue(w, where, problems);
    return v != nullptr && number(*v, lo, hi, where, field, value, problems);
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

// '#' starts a comment at the start of a line or after blanks (so that
// sharps in note names such as C#5 stay).
std::string stripComment(const std::string& line) {
    // Quotes give no protection: a '#' after a blank also cuts inside an instrument's quoted name.
    // "C#5 # lead" becomes "C#5 ", since the first '#' follows a letter.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// "C-4", "C#4", "Db4" -> 0-based note (C-0 = 0); -1 if not a note.
int parseNote(const std::string& s) {
    // Only the first three characters are looked at; read() carries on with modifiers from index
    // 3, so "C#4v40" is a note here too. "C#4" gives 4 * 12 + 0 + 1 = 49. "Cb0" comes out as -1
    // and so counts as no note.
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

// Digits give 0 to 9 and capitals 10 to 35, so effects beyond F can be written, G being 16. Small
// letters are refused with -1.
int effectNumber(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// One chord of a progression. After parseChord has succeeded, intervals holds at least three
// semitone offsets from the root, the first being 0; chordTone and chordCell index entries 1 and 2
// without a test and depend on this.
struct Chord {
    int root = 0;              // pitch class
    std::string quality;       // "", "m", "7", "maj7", ...
    std::vector<int> intervals;
    int rows = 16;
};

// The match is exact, and an empty result is how parseChord learns that a quality is unknown. A
// new entry needs at least three intervals, with the third (or what replaces it) second and the
// fifth third, because other code picks them by position.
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

// What the lines read so far have defined, by name. A name is looked up when the line using it is
// read, so it has to be defined above that line. Tracks are kept as finished cells and patterns
// copy from them, so redefining a track later leaves earlier patterns as they were.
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
    // The song and the problems are held by reference and must outlive the reader. The position is
    // a copy, because track() moves it on with each line so that problems name the right one.
    TokenReader(const Song& s, const Where& w, Problems& p) : song(s), where(w), problems(p) {}
    const Song& song;
    Where where;
    Problems& problems;
    int instrument = 0;
    // Null while a track is read. That is what makes X and the chord-tone symbols unreadable there
    // and readable in a gen line.
    const Chord* chord = nullptr;      // gen lines: the chord of the span
    const Chord* nextChord = nullptr;  // for approach notes
    int low = 0;                       // gen lines: lowest note of the root window
    const std::map<std::string, int>* chordSet = nullptr;
    bool arpeggio = false;
    // Kept from token to token, and in a gen line from chord to chord, because one reader serves
    // the whole line.
    xm::Cell lastEffect;               // repeated by ~N

    // Places the chord's root in the twelve notes starting at low. The remainder of a negative
    // number is negative in C++, hence the + 12 and second % 12. With low = 36 and root 9, -27 %
    // 12 is -3, which becomes 9, giving note 45 (A-4 is 57, so this is A-3). With low = 40 and
    // root 0 the result is 48.
    int chordRoot() const { return low + ((chord->root - low) % 12 + 12) % 12; }

    bool modifiers(const std::string& tok, std::size_t i, xm::Cell& c) {
        // Reads any number of modifiers in any order, and a later one overwrites an earlier one of
        // its kind. "@3v40xC20" sets instrument 3, volume byte 0x10 + 40 = 0x38, effect 12 and
        // parameter 0x20. An alias's own modifiers stand first in the text, so those written after
        // the alias win.
        while (i < tok.size()) {
            const char m = tok[i++];
            if (m == '@' || m == 'v') {
                std::size_t j = i;
                while (j < tok.size() && std::isdigit(static_cast<unsigned char>(tok[j]))) ++j;
                if (j == i) return problems.add(where, "number expected in " + source::quote(tok));
                const std::string digits = tok.substr(i, j - i);
                int v = 0;
                if (m == '@') {
                    if (!number(digits, 1, xm::kMaxInstruments, where, "instrument in " + tok, v, problems)) return false;
                    c.instrument = static_cast<std::uint8_t>(v);
                } else {
                    if (!number(digits, 0, 64, where, "volume in " + tok, v, problems)) return false;
                    // The XM volume column uses 0x10 to 0x50 for "set volume 0 to 64". The offset
                    // keeps volume 0 apart from an empty column, which is 0.
                    c.volume = static_cast<std::uint8_t>(0x10 + v);
                }
                i = j;
            } else if (m == 'x') {
                // At this point i is already past the 'x', so exactly the effect character and two
                // hex digits must remain from i on. The test also keeps the tok[i] below within
                // the text.
                if (i + 3 > tok.size()) return problems.add(where, "effect needs 3 characters in " + source::quote(tok));
                const int e = effectNumber(tok[i]);
                if (e < 0) return problems.add(where, "bad effect in " + source::quote(tok));
                c.effect = static_cast<std::uint8_t>(e);
                unsigned long long param = 0;
                if (!source::parseUnsignedBase(tok.substr(i + 1, 2), 16, 0xFF, param))
                    return problems.add(where, "effect parameter in " + source::quote(tok) + " is not two hex digits");
                c.param = static_cast<std::uint8_t>(param);
                i += 3;
            } else {
                return problems.add(where, "cannot read " + source::quote(tok));
            }
        }
        return true;
    }

    // Chord-tone symbol at tok[i..] -> note, or -1.
    int chordTone(const std::string& tok, std::size_t& i) const {
        // The index is a reference and moves only once a symbol has been recognised, so a refusal
        // leaves it where it was.
        if (chord == nullptr) return -1;
        const char s = tok[i];
        const std::vector<int>& iv = chord->intervals;
        // Offsets are semitones above the chord's root. 3 and 5 follow the chord, so in a sus4
        // chord 3 gives 5 semitones, while 2, 4, 6, 8 and 9 are fixed. 7 takes the chord's fourth
        // tone whatever it is, 9 semitones in a "6" chord; a three-note chord gets 10 after a
        // minor third and 11 otherwise.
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
            // An approach note lies a semitone below (a) or above (A) the root of the chord to
            // come, placed from low in the same way as chordRoot(). With low = 36 and a next root
            // of C, a gives 35, just under the window.
            const Chord* next = nextChord ? nextChord : chord;
            const int nextRoot = low + ((next->root - low) % 12 + 12) % 12;
            note = nextRoot + (s == 'a' ? -1 : 1);
        } else {
            return -1;
        }
        // Octave marks follow the symbol directly: ' adds 12 and a comma takes 12 away, as often
        // as written. 5' over a C major chord with low = 36 is 36 + 7 + 12 = 55. A result below
        // zero looks like failure to read(), which then reports the token as unreadable.
        ++i;
        while (i < tok.size() && (tok[i] == '\'' || tok[i] == ',')) note += tok[i++] == '\'' ? 12 : -12;
        return note;
    }

    // The token with an alias at its start replaced by what it stands for (a
    // note with modifiers; more modifiers may follow).
    std::string expandAlias(const std::string& token) const {
        // An alias counts only when the token ends after its name or goes on with @, v or x, so k
        // does not match "kick". With "bd" standing for "C-4@1", "bdv40" becomes "C-4@1v40". The
        // map runs in sorted order and the first match wins, so a short name comes before a longer
        // one that begins with it. The replacement is not expanded again.
        for (const auto& [name, value] : song.aliases)
            if (token.rfind(name, 0) == 0 && (token.size() == name.size() || token[name.size()] == '@' ||
                                               token[name.size()] == 'v' || token[name.size()] == 'x'))
                return value + token.substr(name.size());
        return token;
    }

    // The chord's root as a cell: its instrument from the chord set, an
    // arpeggio of its tones.
    bool chordCell(xm::Cell& c) const {
        // Needs a chord to be set. A quality with no instrument of its own falls back by its
        // second interval, so "m7" uses the "m" entry when the set has no "m7". Only when the
        // fallback is missing too is it a problem.
        if (chordSet != nullptr) {
            auto it = chordSet->find(chord->quality);
            if (it == chordSet->end()) it = chordSet->find(chord->intervals[1] == 3 ? "m" : "");
            if (it == chordSet->end()) return problems.add(where, "chord set has no instrument for '" + chord->quality + "'");
            c.instrument = static_cast<std::uint8_t>(it->second);
        }
        // Effect 0 with a nonzero parameter is the XM arpeggio, one semitone offset in each half
        // of the byte. A chord of four or more tones uses its fourth in place of the fifth: m7
        // gives 3 and 10, so 0x3A, and a plain major triad gives 0x47.
        if (arpeggio) {
            const std::vector<int>& iv = chord->intervals;
            const int x = iv[1], y = iv.size() > 3 ? iv[3] : iv[2];
            c.effect = 0;
            c.param = static_cast<std::uint8_t>((std::min(x, 15) << 4) | std::min(y, 15));
        }
        return true;
    }

    // Appends the rows of one token.
    bool read(const std::string& token, std::vector<xm::Cell>& rows) {
        // Aliases are expanded first, so an alias may stand for any kind of token, rests included.
        // The kinds are told apart by their first character before notes and chord tones are
        // tried. On success at least one row has been added, and generate() relies on that for its
        // loop to end.
        const std::string tok = expandAlias(token);
        if (tok[0] == '_' || tok[0] == '~') {
            int count = 1;
            // Without a number the token fills one row. The limit bounds what a single token can
            // add before track() gets to check the total.
            if (tok.size() > 1 && !number(tok.substr(1), 1, kMaxTrackRows, where, "row count in " + tok, count, problems))
                return false;
            xm::Cell fill;
            // "_4" gives four blank rows, "~4" four rows with only the last effect and its
            // parameter, with no note, instrument or volume.
            if (tok[0] == '~') {
                fill.effect = lastEffect.effect;
                fill.param = lastEffect.param;
            }
            rows.insert(rows.end(), static_cast<std::size_t>(count), fill);
            return true;
        }
        xm::Cell c;
        std::size_t i = 0;
        // Stays -1 for '.' and '^', so the note block below is skipped for them while their
        // modifiers are still read.
        int note = -1;
        if (tok[0] == '.') {
            i = 1;
        } else if (tok[0] == '^') {
            c.note = xm::kKeyOff;
            i = 1;
        } else if (tok[0] == 'X' && chord != nullptr) {
            // The instrument from the chord set goes into the cell first, so the reader's default
            // instrument below fills in only when the set gave none. An X in a track fails the
            // chord test and ends up unreadable.
            note = chordRoot();
            i = 1;
            if (!chordCell(c)) return false;
        } else if ((note = parseNote(tok)) >= 0) {
            // Note names are tried before chord tones because both can start with A. "A-4" is the
            // note, while a lone "A" is too short for parseNote and becomes the approach note from
            // above.
            i = 3;
        } else if ((note = chordTone(tok, i)) < 0) {
            return problems.add(where, "cannot read " + source::quote(tok));
        }
        // Cells store the note plus one, because 0 stands for no note: 0 to 95 become 1 to 96. The
        // upper check is needed since B#7 parses as 96 and octave marks can lift a chord tone
        // higher still.
        if (note >= 0) {
            if (note > 95) return problems.add(where, "note too high in " + source::quote(tok));
            c.note = static_cast<std::uint8_t>(note + 1);
            if (c.instrument == 0) c.instrument = static_cast<std::uint8_t>(instrument);
        }
        // Modifiers come after the defaults, so an @ in the token overrides both the chord set's
        // instrument and the reader's.
        if (!modifiers(tok, i, c)) return false;
        // A row with an effect becomes what ~ repeats. The parameter is tested as well because an
        // arpeggio has effect 0. A note or key-off without an effect clears the memory, whereas a
        // plain '.' or '_' leaves it in place.
        if (c.effect != 0 || c.param != 0) lastEffect = c;
        else if (c.note != 0) lastEffect = xm::Cell{};
        rows.push_back(c);
        return true;
    }
};

// Words without '=' are passed over silently, and of a repeated key the last one counts. The value
// is everything after the first '=', so it may contain more of them. Commands that should complain
// about stray words use options() instead.
std::map<std::string, std::string> keyValues(const std::vector<std::string>& words, std::size_t from) {
    std::map<std::string, std::string> kv;
    for (std::size_t i = from; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos) continue;
        kv[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return kv;
}

using Options = std::map<std::string, std::string>;

// The KEY=VALUE options of a command line, from after its name up to a ':'
// or '=' word; anything else there, or a key the command does not take, is
// a problem.
bool options(const std::vector<std::string>& words, const Where& where, std::initializer_list<const char*> known,
             Options& kv, Problems& problems) {
    // Starts at 2 because word 0 is the command and word 1 the name. A line too short to have
    // options passes, so callers still have to check the word count before they use w[1].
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
            return problems.add(where, words[0] + " takes " + list + "; not '" + words[i] + "'");
        }
        // Unlike keyValues(), a repeated key is refused here rather than the last one silently
        // winning.
        if (kv.count(key)) return problems.add(where, key + "= given twice");
        kv[key] = words[i].substr(eq + 1);
    }
    return true;
}

// The number an option gives, or fallback without it.
bool option(const Options& kv, const char* key, int lo, int hi, int fallback, const Where& where, int& value,
            Problems& problems) {
    // The fallback is not held against lo and hi. Callers use this to tell "not given" apart: len=
    // takes 1 or more, yet falls back to 0 in a track. When the fallback is itself computed, as in
    // generate(), the caller has to check it.
    const auto it = kv.find(key);
    if (it == kv.end()) {
        value = fallback;
        return true;
    }
    return number(it->second, lo, hi, where, key, value, problems);
}

// "track NAME from=OTHER ...": a copy, not rows of its own.
bool copiesTrack(const std::vector<std::string>& words) {
    // Scans the same range as options(), so when this returns true and options() then succeeds,
    // trackCopy() can count on "from" being in its map.
    for (std::size_t i = 2; i < words.size() && words[i] != ":" && words[i] != "="; ++i)
        if (words[i].rfind("from=", 0) == 0) return true;
    return false;
}

// Reads "Am7:8" as root 9, quality "m7" and 8 rows; without the colon the chord lasts defaultRows.
// The fields of c are filled step by step, so after a failure it may be half set and must not be
// used.
bool parseChord(const std::string& s, int defaultRows, const Where& where, Chord& c, Problems& problems) {
    std::string name = s;
    const auto colon = s.find(':');
    c.rows = defaultRows;
    if (colon != std::string::npos) {
        name = s.substr(0, colon);
        long long rows = 0;
        // The full int range is accepted here so that a length such as 0 or 5000 reaches the two
        // checks below, whose messages say what is wrong with it.
        if (!source::parseInt(s.substr(colon + 1), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), rows))
            return problems.add(where, "chord length in " + s + " is not a whole number");
        c.rows = static_cast<int>(rows);
    }
    if (c.rows < 1) return problems.add(where, "chord length " + std::to_string(c.rows) + " (a chord needs at least one row)");
    if (c.rows > kMaxChordRows)
        return problems.add(where, "chord length " + std::to_string(c.rows) + " (at most " + std::to_string(kMaxChordRows) +
                                       " rows)");
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return problems.add(where, "bad chord " + s);
    c.root = semis[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        c.root += 1;
        ++i;
    } else if (i < name.size() && name[i] == 'b') {
        c.root -= 1;
        ++i;
    }
    // Brings the pitch class back into 0 to 11 after a sharp or flat: Cb goes from -1 to 11 and B#
    // from 12 to 0.
    c.root = (c.root + 12) % 12;
    c.quality = name.substr(i);
    c.intervals = qualityIntervals(c.quality);
    if (c.intervals.empty()) return problems.add(where, "unknown chord quality in " + s);
    return true;
}

bool parseEnvelope(const std::vector<std::string>& words, const Where& where, xm::Envelope& e, Problems& problems) {
    // Starting afresh means a second venv or penv line replaces the first one entirely instead of
    // adding points to it.
    e = xm::Envelope{};
    constexpr int kLastPoint = xm::kMaxEnvelopePoints - 1;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.rfind("sus=", 0) == 0) {
            if (!number(w.substr(4), 0, kLastPoint, where, "sus", e.sustain, problems)) return false;
        } else if (w.rfind("loop=", 0) == 0) {
            // The search starts at 5, just past "loop=". In "loop=1-3" the dash is at 6, so the
            // start is the one character at 5 and the end is what follows the dash.
            const auto dash = w.find('-', 5);
            if (dash == std::string::npos) return problems.add(where, "loop=A-B expected: " + w);
            if (!number(w.substr(5, dash - 5), 0, kLastPoint, where, "loop start", e.loopStart, problems) ||
                !number(w.substr(dash + 1), 0, kLastPoint, where, "loop end", e.loopEnd, problems))
                return false;
            if (e.loopEnd < e.loopStart) return problems.add(where, "loop " + w.substr(5) + " ends before it starts");
        } else {
            const auto colon = w.find(':');
            if (colon == std::string::npos) return problems.add(where, "envelope point expected: " + w);
            int tick = 0, value = 0;
            if (!number(w.substr(0, colon), 0, 0xFFFF, where, "envelope tick", tick, problems) ||
                !number(w.substr(colon + 1), 0, 64, where, "envelope value", value, problems))
                return false;
            // Ticks must strictly increase, so two points on one tick are refused. A jump in value
            // has to be written as two neighbouring ticks.
            if (!e.points.empty() && tick <= e.points.back().tick)
                return problems.add(where, "envelope point " + w + " does not come after the one before");
            e.points.push_back({tick, value});
        }
    }
    if (e.points.size() > static_cast<std::size_t>(xm::kMaxEnvelopePoints))
        return problems.add(where, "more than 12 envelope points");
    // sus= and loop= may stand before the points in the line, so their indexes can be held against
    // the real count only now. Without any points last is -1, and any sus= or loop= that was given
    // is refused.
    const int last = static_cast<int>(e.points.size()) - 1;
    if (e.sustain > last)
        return problems.add(where, "sus=" + std::to_string(e.sustain) + " names no point (points 0.." +
                                       std::to_string(last) + ")");
    if (e.loopEnd > last)
        return problems.add(where, "loop end " + std::to_string(e.loopEnd) + " names no point (points 0.." +
                                       std::to_string(last) + ")");
    return true;
}

// Decides whether a sample goes through synth::drum or synth::tone, how it is tuned, and whether
// an instrument gets one sample or one per octave. A type not in this list is handled as a tone,
// so a new drum type has to be added here as well.
bool isDrum(const std::string& type) {
    return type == "kick" || type == "snare" || type == "hat" || type == "ride" || type == "clap" ||
           type == "brush" || type == "tom" || type == "shaker" || type == "noise" || type == "kickclap";
}

// The 32-bit FNV-1a hash; the unsigned multiplication wraps, which the method expects. The synth
// functions receive it along with the parameters, so the same name hands over the same number on
// every build and renaming an instrument hands over another.
std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : source::bytes(s)) h = (h ^ ch) * 16777619u;
    return h;
}

// Relative note and finetune that make the sample sound right.
void tune(xm::Sample& s, double semitones) {
    // Takes the nearest whole semitone and puts the rest into finetune, in 1/128 semitone: -2.25
    // becomes -2 and -32. The rest is at most half a semitone, so finetune stays within about 64
    // either way and the limits below are only a margin.
    int rel = static_cast<int>(std::lround(semitones));
    int fine = static_cast<int>(std::lround((semitones - rel) * 128.0));
    if (fine > 127) fine = 127;
    if (fine < -128) fine = -128;
    s.relativeNote = rel;
    s.finetune = fine;
}

// Three significant digits are enough for a message: 12345678 reads "1.23e+07".
std::string workText(std::uint64_t work) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(work));
    return text;
}

// Equal temperament from note 57, A-4, at 440 Hz; note 48, C-4, comes to about 261.6 Hz.
// xmath::exp2 is used rather than the C library's so that the pitch has the same bits on every
// build.
double noteHz(int note) { return 440.0 * xmath::exp2((note - 57) / 12.0); }

// One song source read line by line into a module: each command is a step
// of its own; the first problem ends the reading.
class SongReader {
public:
    // The problems and warnings are references and must outlive the reader. All lines are cut and
    // trimmed up front, which lets block commands walk on through lines_ by moving li_, while
    // positions still match the source because blank lines are kept.
    SongReader(const std::string& path, std::string_view text, bool synthesize, const song::Budget& budget,
               Problems& problems, Problems& warnings)
        : path_(path), synthesize_(synthesize), budget_(budget), problems_(problems), warnings_(warnings) {
        std::istringstream in{std::string(text)};
        for (std::string line; std::getline(in, line);) lines_.push_back(std::string(source::trim(stripComment(line))));
        // Goes with pattern(), which takes exactly four track names and fills cells at a width of
        // 4; the two have to change together.
        song_.module.channels = 4;
        restartLine_ = {path, 0};
    }

    bool read(Song& out) {
        // li_ is shared with the block commands: inst and track move it to their "end" line, and
        // the ++li_ here then steps past that. The position is taken before the command runs, so
        // it names the line where the block begins.
        for (li_ = 0; li_ < lines_.size(); ++li_) {
            const std::vector<std::string> w = split(lines_[li_]);
            if (!w.empty() && !command(w, here())) return false;
        }
        if (!checkWhole()) return false;
        song_.module.speed = song_.speed;
        song_.module.bpm = song_.bpm;
        song_.module.restart = song_.restart;
        // The result is handed over only after every check has passed, so a failed read leaves out
        // untouched. The song is moved away, which makes a reader good for one read.
        out = std::move(song_);
        return true;
    }

private:
    Where here() const { return {path_, static_cast<int>(li_) + 1}; }
    bool fail(const Where& where, std::string message) { return problems_.add(where, std::move(message)); }

    bool command(const std::vector<std::string>& w, const Where& where) {
        const std::string& cmd = w[0];
        if (cmd == "song") {
            const std::string* key = onlyValue(w, where, problems_);
            if (key != nullptr) song_.key = *key;
            return key != nullptr;
        }
        if (cmd == "speed") return onlyNumber(w, xm::kMinSpeed, xm::kMaxSpeed, where, "speed", song_.speed, problems_);
        if (cmd == "bpm") return onlyNumber(w, xm::kMinBpm, xm::kMaxBpm, where, "bpm", song_.bpm, problems_);
        if (cmd == "restart") {
            // Kept because the value can be checked against the order list only at the end, order
            // lines being allowed to come after this one. checkWhole() then reports the problem at
            // this line.
            restartLine_ = where;
            return onlyNumber(w, 0, xm::kMaxOrders - 1, where, "restart", song_.restart, problems_);
        }
        if (cmd == "alias") {
            // The '=' must be a word of its own, with blanks around it, and the replacement a
            // single token. Its text is not examined here; a bad one shows up where the alias is
            // used.
            if (w.size() != 4 || w[2] != "=") return fail(where, "alias NAME = TOKEN");
            song_.aliases[w[1]] = w[3];
            return true;
        }
        if (cmd == "prog") return progression(w, where);
        if (cmd == "chordset") return chordSet(w, where);
        if (cmd == "inst") return instrument(w, where);
        // Has to come before the plain track line below: a copy has no rows and no "end", so
        // track() would take the lines after it as its tokens.
        if (cmd == "track" && copiesTrack(w)) return trackCopy(w, where);
        if (cmd == "track") return track(w, where);
        if (cmd == "gen") return gen(w, where);
        if (cmd == "pattern") return pattern(w, where);
        if (cmd == "order") return order(w, where);
        return fail(where, "unknown command " + source::quote(cmd));
    }

    // "prog NAME [per=N] : chords"
    bool progression(const std::vector<std::string>& w, const Where& where) {
        Options kv;
        if (!options(w, where, {"per"}, kv, problems_)) return false;
        if (w.size() < 2) return fail(where, "prog NAME [per=N] : chords");
        int per = 16;
        if (!option(kv, "per", 1, kMaxChordRows, 16, where, per, problems_)) return false;
        std::vector<Chord> chords;
        bool after = false;
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[i] == ":") {
                after = true;
                continue;
            }
            // Words before the ':' are the options already read above. The chords are whatever
            // follows, each lasting per rows unless it carries its own length.
            if (!after) continue;
            Chord c;
            if (!parseChord(w[i], per, where, c, problems_)) return false;
            chords.push_back(c);
        }
        // A progression is never stored empty. generate() takes remainders by its size and would
        // divide by zero otherwise.
        if (chords.empty()) return fail(where, "prog NAME [per=N] : chords");
        song_.progressions[w[1]] = chords;
        return true;
    }

    // "chordset NAME QUALITY=INST ..."
    bool chordSet(const std::vector<std::string>& w, const Where& where) {
        std::map<std::string, int> set;
        if (w.size() < 2) return fail(where, "chordset NAME QUALITY=INST ...");
        // "maj" is only another way to write the plain major entry. Quality names are not held
        // against the chord table, so a misspelt one is stored and simply never found.
        for (const auto& [k, v] : keyValues(w, 2))
            if (!number(v, 1, xm::kMaxInstruments, where, k, set[k == "maj" ? "" : k], problems_)) return false;
        song_.chordSets[w[1]] = set;
        return true;
    }

    // "inst N "Name" params", then its envelope, fade, vibrato and kit part
    // lines up to "end".
    bool instrument(const std::vector<std::string>& w, const Where& where) {
        // Works on the raw line rather than the split words, because the name between the quotes
        // may contain blanks. The parameters are whatever follows the closing quote.
        const std::string& line = lines_[li_];
        const auto q1 = line.find('"'), q2 = line.find('"', q1 + 1);
        if (w.size() < 3 || q1 == std::string::npos || q2 == std::string::npos) return fail(where, "inst N \"Name\" params");
        int instNumber = 0;
        if (!number(w[1], 1, xm::kMaxInstruments, where, "instrument number", instNumber, problems_)) return false;
        const std::string name = line.substr(q1 + 1, q2 - q1 - 1);
        synth::Params p;
        p.values = keyValues(split(line.substr(q2 + 1)), 0);
        if (!synth::checkParams(p, where, problems_, warnings_)) return false;
        if (p.has("key") && parseNote(p.text("key", "")) < 0) return fail(where, "key=" + p.text("key", "") + " is not a note");
        std::vector<synth::Params> parts;
        xm::Instrument in;
        // Reads the block with the shared line index and leaves it on "end". The instrument is
        // built only after that, because whether it is a kit depends on the part lines found here.
        for (++li_; li_ < lines_.size(); ++li_) {
            const std::vector<std::string> s = split(lines_[li_]);
            if (s.empty()) continue;
            if (s[0] == "end") break;
            if (!instrumentLine(s, here(), in, parts)) return false;
        }
        // Reported at the inst line, since running off the end of the source gives no better place
        // to point to.
        if (li_ == lines_.size()) return fail(where, "inst without end");
        return buildInstrument(instNumber, name, p, parts, in, where);
    }

    bool instrumentLine(const std::vector<std::string>& s, const Where& sub, xm::Instrument& in,
                        std::vector<synth::Params>& parts) {
        if (s[0] == "venv") return parseEnvelope(s, sub, in.volumeEnvelope, problems_);
        if (s[0] == "penv") return parseEnvelope(s, sub, in.panningEnvelope, problems_);
        if (s[0] == "fade") return onlyNumber(s, 0, xm::kMaxFadeout, sub, "fade", in.fadeout, problems_);
        if (s[0] == "autovib") {
            if (s.size() != 5) return fail(sub, "autovib TYPE SWEEP DEPTH RATE");
            // The && stops at the first bad number, so one line gives at most one problem.
            return number(s[1], 0, 3, sub, "autovib type", in.vibratoType, problems_) &&
                   number(s[2], 0, 255, sub, "autovib sweep", in.vibratoSweep, problems_) &&
                   number(s[3], 0, 15, sub, "autovib depth", in.vibratoDepth, problems_) &&
                   number(s[4], 0, 63, sub, "autovib rate", in.vibratoRate, problems_);
        }
        if (s[0] == "part") {
            synth::Params part;
            part.values = keyValues(s, 1);
            if (!synth::checkParams(part, sub, problems_, warnings_)) return false;
            if (parseNote(part.text("key", "")) < 0) return fail(sub, "a part needs key=NOTE");
            // Checked before the push, so the part that would exceed the limit is reported at its
            // own line.
            if (parts.size() == static_cast<std::size_t>(xm::kMaxSamples)) return fail(sub, "more than 16 parts in one kit");
            parts.push_back(part);
            return true;
        }
        return fail(sub, "unknown instrument line " + source::quote(s[0]));
    }

    bool makeSample(const synth::Params& p, double baseHz, int key, const std::string& name,
                    std::uint64_t& instrumentWork, const Where& where, xm::Sample& s) {
        // The caller reuses one Sample and moves it out after each call, so it has to be reset
        // here before anything is filled in.
        s = xm::Sample{};
        s.name = name;
        // Without synthesis the sample gets a single zero as its data, but it still exists with
        // its volume and panning. The instrument keeps its samples and key map, so the checks of
        // the whole song work the same way. Neither budget is charged.
        if (!synthesize_) {
            s.data.assign(1, 0);
            s.volume = static_cast<int>(p.num("vol", 64));
            s.panning = static_cast<int>(p.num("pan", 128));
            return true;
        }
        const std::string type = p.text("type", "tone");
        // What this sample may still take: the smaller of what the instrument and the song have
        // left. The inner min keeps the unsigned subtraction from wrapping once a total has
        // reached its budget. With 100 per instrument and 70 used, and 150 per song and 130 used,
        // left is min(30, 20) = 20.
        const std::uint64_t left = std::min(budget_.instrument - std::min(budget_.instrument, instrumentWork),
                                            budget_.song - std::min(budget_.song, songWork_));
        synth::Rendered r = isDrum(type) ? synth::drum(p, hashName(name), left) : synth::tone(p, baseHz, hashName(name), left);
        if (r.work > left) {
            // Either budget may be the one that ran out. If the instrument's own total is over its
            // limit the message says so, together with ways to make it cheaper; otherwise it must
            // be the song's total.
            const std::uint64_t instrument = instrumentWork + r.work;
            if (instrument > budget_.instrument)
                return fail(where, name + ": its synthesis takes " + workText(instrument) +
                                       " sample-oscillators, more than the " + workText(budget_.instrument) +
                                       " an instrument may (fewer voices, chord notes or octaves, a shorter length, "
                                       "a lower rate or a larger span)");
            return fail(where, name + ": the song's instruments up to here take " + workText(songWork_ + r.work) +
                                   " sample-oscillators, more than the " + workText(budget_.song) + " a song may");
        }
        // Charged to both totals. The caller keeps instrumentWork across the parts or octaves of
        // one instrument, while songWork_ runs on through the whole song.
        instrumentWork += r.work;
        songWork_ += r.work;
        // An untuned XM sample plays at 8363 Hz on C-4, note 48. A drum must play at its own rate
        // on its key: rate 16726 on C-4 needs 12 semitones up. A tone must sound at the pitch of
        // the note: with rate 8363 and a 440 Hz root it would give A on C-4, and the formula
        // yields 48 - 57 = -9 to bring it down.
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
        return true;
    }

    bool buildInstrument(int number, const std::string& name, const synth::Params& p,
                         const std::vector<synth::Params>& parts, xm::Instrument in, const Where& where) {
        in.name = name;
        // Every key starts on sample 0. That suffices for a single drum, and in a kit it is what
        // the keys without a part of their own will play.
        std::fill(std::begin(in.noteSample), std::end(in.noteSample), 0);
        std::uint64_t work = 0;
        xm::Sample s;
        if (!parts.empty()) {
            // A kit: each part sits on its own key.
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // The key serves twice: as the pitch the part is made and tuned for, and as its
                // slot in the key map. When two parts share a key the later one gets it; the
                // earlier sample stays in the list.
                const int key = parseNote(parts[i].text("key", "C-4"));
                if (key < 0) return fail(where, name + ": part needs key=NOTE");
                if (!makeSample(parts[i], noteHz(key), key, name + " " + parts[i].text("type", ""), work, where, s))
                    return false;
                in.samples.push_back(std::move(s));
                in.noteSample[key] = static_cast<std::uint8_t>(i);
            }
        } else if (isDrum(p.text("type", "tone"))) {
            const int key = parseNote(p.text("key", "C-4"));
            // The base frequency is 0 because only tones use it; a drum's pitch comes from its key
            // and its rate alone.
            if (!makeSample(p, 0, key, name, work, where, s)) return false;
            in.samples.push_back(std::move(s));
        } else {
            // One bandlimited sample per octave.
            const std::string oct = p.text("oct", "4-4");
            // With oct=3-5 three samples are made, at notes 36, 48 and 60. The key map below then
            // holds notes outside the span to the nearest end: note 30 lies in octave 2 and uses
            // sample 0, note 50 uses sample 1, and note 90 uses sample 2.
            long long lo = -1, hi = -1;
            const auto dash = oct.find('-');
            if (dash == std::string::npos || !source::parseInt(oct.substr(0, dash), 0, 7, lo) ||
                !source::parseInt(oct.substr(dash + 1), 0, 7, hi) || hi < lo)
                return fail(where, name + ": oct=" + oct + " is not LOW-HIGH with octaves 0..7");
            for (long long o = lo; o <= hi; ++o) {
                const int base = 12 * static_cast<int>(o);
                if (!makeSample(p, noteHz(base), base, name + " o" + std::to_string(o), work, where, s)) return false;
                in.samples.push_back(std::move(s));
            }
            for (int n = 0; n < 96; ++n)
                in.noteSample[n] = static_cast<std::uint8_t>(std::clamp<long long>(n / 12, lo, hi) - lo);
        }
        // Instruments may come in any order, so the list grows to the highest number seen and the
        // gaps hold empty ones, which checkWhole() refuses if nothing fills them. Numbers count
        // from 1 and the list from 0. Defining a number again replaces the earlier instrument.
        std::vector<xm::Instrument>& all = song_.module.instruments;
        if (static_cast<int>(all.size()) < number) all.resize(static_cast<std::size_t>(number));
        all[static_cast<std::size_t>(number - 1)] = in;
        return true;
    }

    // "track NAME from=OTHER [shift=S] [inst=N]": a copy of another track,
    // its notes moved by shift semitones.
    bool trackCopy(const std::vector<std::string>& w, const Where& where) {
        Options kv;
        if (!options(w, where, {"from", "shift", "inst"}, kv, problems_)) return false;
        auto it = song_.tracks.find(kv.at("from"));
        if (it == song_.tracks.end()) return fail(where, "unknown track " + source::quote(kv.at("from")));
        // A copy, so the source track stays as it is. A track may even name itself as the source,
        // in which case the changed cells replace the old ones at the end.
        std::vector<xm::Cell> cells = it->second;
        if (w.size() < 2) return fail(where, "track NAME from=OTHER [shift=S] [inst=N]");
        int shift = 0, inst = 0;
        if (!option(kv, "shift", -95, 95, 0, where, shift, problems_) ||
            !option(kv, "inst", 1, xm::kMaxInstruments, 0, where, inst, problems_))
            return false;
        for (xm::Cell& c : cells) {
            // Empty and key-off rows carry no pitch; shifting them would turn them into notes. The
            // stored numbers are shifted directly, so C-4, stored as 49, becomes 61 with shift=12,
            // and the valid range is 1 to 96.
            if (c.note == 0 || c.note == xm::kKeyOff) continue;
            const int n = c.note + shift;
            if (n < 1 || n > 96) return fail(where, "shifted note out of range");
            c.note = static_cast<std::uint8_t>(n);
        }
        // 0 means that inst= was not given. Rows without an instrument stay without one, so the
        // copy sets instruments on the same rows as the source.
        if (inst != 0)
            for (xm::Cell& c : cells)
                if (c.instrument != 0) c.instrument = static_cast<std::uint8_t>(inst);
        song_.tracks[w[1]] = cells;
        return true;
    }

    // "track NAME [inst=N] [len=R]", then rows of tokens up to "end".
    bool track(const std::vector<std::string>& w, const Where& where) {
        Options kv;
        if (!options(w, where, {"inst", "len"}, kv, problems_)) return false;
        if (w.size() < 2) return fail(where, "track NAME [inst=N] [len=R]");
        TokenReader reader(song_, where, problems_);
        int len = 0;
        if (!option(kv, "inst", 0, xm::kMaxInstruments, 0, where, reader.instrument, problems_) ||
            !option(kv, "len", 1, kMaxTrackRows, 0, where, len, problems_))
            return false;
        std::vector<xm::Cell> cells;
        for (++li_; li_ < lines_.size(); ++li_) {
            // Moves the reader to the current line, so that a bad token is reported where it
            // stands and not at the track's first line.
            reader.where = here();
            const std::vector<std::string> s = split(lines_[li_]);
            if (!s.empty() && s[0] == "end") break;
            for (const std::string& tok : s) {
                if (tok == "|") continue;
                if (!reader.read(tok, cells)) return false;
                // Tested after every token rather than once at the end, so the cells can overshoot
                // the limit by no more than one token's rows before the reading stops.
                if (cells.size() > static_cast<std::size_t>(kMaxTrackRows))
                    return fail(here(), "track longer than " + std::to_string(kMaxTrackRows) + " rows");
            }
        }
        if (li_ == lines_.size()) return fail(where, "track without end");
        // len= cuts a longer track and fills a shorter one with blank rows. It comes before the
        // empty check, so a track with len= and no tokens at all is a valid silent one.
        if (len != 0) cells.resize(static_cast<std::size_t>(len));
        if (cells.empty()) return fail(where, "empty track");
        song_.tracks[w[1]] = cells;
        return true;
    }

    // "gen NAME params : tokens": the tokens laid over the spans of a chord
    // progression.
    bool gen(const std::vector<std::string>& w, const Where& where) {
        Options kv;
        if (!options(w, where, {"prog", "low", "inst", "set", "arp", "len"}, kv, problems_)) return false;
        std::vector<std::string> tokens;
        bool after = false;
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[i] == ":") {
                after = true;
                continue;
            }
            // Bar marks are dropped here because read() does not know them. At least one token has
            // to remain, since generate() cycles through the list by its size.
            if (after && w[i] != "|") tokens.push_back(w[i]);
        }
        if (tokens.empty() || w.size() < 2) return fail(where, "gen NAME params : tokens");
        std::vector<xm::Cell> out;
        if (!generate(kv, tokens, where, out)) return false;
        song_.tracks[w[1]] = out;
        return true;
    }

    bool generate(const Options& kv, const std::vector<std::string>& tokens, const Where& where,
                  std::vector<xm::Cell>& out) {
        auto pit = song_.progressions.find(kv.count("prog") ? kv.at("prog") : "");
        if (pit == song_.progressions.end()) return fail(where, "unknown prog");
        const std::vector<Chord>& prog = pit->second;
        TokenReader reader(song_, where, problems_);
        if (!option(kv, "inst", 0, xm::kMaxInstruments, 0, where, reader.instrument, problems_)) return false;
        // Without low= the window starts at 36, which is C-3. parseNote's -1 for a bad name is
        // caught on the next line.
        reader.low = kv.count("low") ? parseNote(kv.at("low")) : 36;
        if (reader.low < 0) return fail(where, "bad low=");
        reader.arpeggio = kv.count("arp") && kv.at("arp") == "1";
        if (kv.count("set")) {
            auto sit = song_.chordSets.find(kv.at("set"));
            if (sit == song_.chordSets.end()) return fail(where, "unknown chord set");
            reader.chordSet = &sit->second;
        }
        int total = 0;
        for (const Chord& c : prog) total += c.rows;
        int length = total;
        if (!option(kv, "len", 1, kMaxTrackRows, total, where, length, problems_)) return false;
        // The range in option() applies only to a len= that was written. The sum of the chords
        // gets in as the fallback unchecked, so it is tested here.
        if (length > kMaxTrackRows)
            return fail(where, "the chords add up to " + std::to_string(length) + " rows, more than " +
                                   std::to_string(kMaxTrackRows));
        // Goes round the chords until there are enough rows; with two chords of 16 rows and len=40
        // it lays the first, the second and the first again, then cuts 48 rows to 40. It ends
        // because each chord has at least one row.
        for (std::size_t ci = 0; static_cast<int>(out.size()) < length; ci = (ci + 1) % prog.size()) {
            const Chord& chord = prog[ci];
            reader.chord = &chord;
            // The last chord looks ahead to the first, so that an approach note also leads back
            // correctly when the progression repeats.
            reader.nextChord = &prog[(ci + 1) % prog.size()];
            std::vector<xm::Cell> span;
            for (std::size_t ti = 0; static_cast<int>(span.size()) < chord.rows; ti = (ti + 1) % tokens.size())
                if (!reader.read(tokens[ti], span)) return false;
            // The tokens start over with each chord and repeat until the span is full. The last
            // one may run past the end, as a "_4" with one row left does, and the excess is cut
            // off so the next chord starts on its row.
            span.resize(static_cast<std::size_t>(chord.rows));
            out.insert(out.end(), span.begin(), span.end());
        }
        out.resize(static_cast<std::size_t>(length));
        return true;
    }

    // "pattern NAME [rows=N] = t0 t1 t2 t3"
    bool pattern(const std::vector<std::string>& w, const Where& where) {
        Options kv;
        if (!options(w, where, {"rows"}, kv, problems_)) return false;
        int rows = 64;
        if (!option(kv, "rows", 1, xm::kMaxRows, 64, where, rows, problems_)) return false;
        // Tested before the pattern is added, so the list never goes over the limit.
        if (song_.module.patterns.size() == static_cast<std::size_t>(xm::kMaxPatterns))
            return fail(where, "more than " + std::to_string(xm::kMaxPatterns) + " patterns");
        std::size_t eq = 2;
        while (eq < w.size() && w[eq] != "=") ++eq;
        // Exactly four names must follow the '='. A line without '=' leaves eq at or past the end
        // of the words, so it fails the same test.
        if (eq + 5 != w.size()) return fail(where, "pattern NAME [rows=N] = t0 t1 t2 t3");
        const int index = song_.module.addPattern(rows);
        xm::Pattern& pat = song_.module.patterns[static_cast<std::size_t>(index)];
        for (int c = 0; c < 4; ++c) {
            const std::string& t = w[eq + 1 + static_cast<std::size_t>(c)];
            if (t == "-") continue;
            // Tracks found here have at least one row, because track() refuses empty ones and gen
            // makes at least one. The remainder by the track's size below depends on it. A 16-row
            // track fills 64 rows four times; a 48-row one is refused.
            auto it = song_.tracks.find(t);
            if (it == song_.tracks.end()) return fail(where, "unknown track " + source::quote(t));
            // A shorter track repeats, but only a whole number of times:
            // anything else is a miscounted row.
            if (rows % static_cast<int>(it->second.size()) != 0)
                return fail(where, "track " + t + " has " + std::to_string(it->second.size()) + " rows, pattern " +
                                       std::to_string(rows));
            for (int r = 0; r < rows; ++r) pat.at(r, c, 4) = it->second[static_cast<std::size_t>(r) % it->second.size()];
        }
        // Reusing a name points it to the new pattern. The older one stays in the module, and
        // order entries already made keep playing it, because they hold numbers and not names.
        song_.patternNumbers[w[1]] = index;
        // One entry per pattern, in the same order as module.patterns; checkWhole() looks lines up
        // by pattern index. A failure before this point ends the whole reading, so the two lists
        // still match whenever they are used.
        patternLines_.push_back(where);
        return true;
    }

    // "order NAME NAME*COUNT ..."
    bool order(const std::vector<std::string>& w, const Where& where) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::string name = w[i];
            int times = 1;
            // "A*3" is three entries of A. The part before the star is looked up as it is, so
            // there can be no blanks around the star.
            const auto star = name.find('*');
            if (star != std::string::npos) {
                if (!number(name.substr(star + 1), 1, xm::kMaxOrders, where, "repeat count in " + name, times, problems_))
                    return false;
                name = name.substr(0, star);
            }
            auto it = song_.patternNumbers.find(name);
            if (it == song_.patternNumbers.end()) return fail(where, "unknown pattern " + source::quote(name));
            // Checked with the repeats included, before any of them is added. Several order lines
            // add on to each other, so the limit holds for all of them together.
            if (song_.module.orders.size() + static_cast<std::size_t>(times) > static_cast<std::size_t>(xm::kMaxOrders))
                return fail(where, "order list longer than " + std::to_string(xm::kMaxOrders) + " entries");
            for (int k = 0; k < times; ++k) {
                song_.module.orders.push_back(it->second);
                song_.orderNames.push_back(name);
            }
        }
        return true;
    }

    // What only the whole song shows: instruments, order list, restart.
    bool checkWhole() {
        const xm::Module& m = song_.module;
        // The order of these checks matters. Gaps in the numbering come first, so that later a
        // cell's instrument needs only a comparison with the list's size. The empty order list is
        // refused before restart is tested, whose message takes one from that size. Cells with
        // instrument 0 name none and pass.
        for (std::size_t i = 0; i < m.instruments.size(); ++i)
            if (m.instruments[i].samples.empty()) return fail({path_}, "instrument " + std::to_string(i + 1) + " missing");
        if (m.orders.empty() || m.orders.size() > 256) return fail({path_}, "order list must have 1..256 entries");
        if (song_.restart >= static_cast<int>(m.orders.size()))
            return fail(restartLine_, "restart " + std::to_string(song_.restart) + " is past the order list (entries 0.." +
                                          std::to_string(m.orders.size() - 1) + ")");
        // Every instrument a cell names must exist.
        for (std::size_t pi = 0; pi < m.patterns.size(); ++pi)
            for (const xm::Cell& c : m.patterns[pi].cells)
                if (c.instrument > m.instruments.size())
                    return fail(patternLines_[pi], "instrument " + std::to_string(c.instrument) +
                                                       " is used but no inst line defines it");
        return true;
    }

    std::string path_;
    std::vector<std::string> lines_;
    std::size_t li_ = 0;  // the line being read
    bool synthesize_;
    song::Budget budget_;
    std::uint64_t songWork_ = 0;  // what the song's instruments have taken so far
    Problems& problems_;
    Problems& warnings_;
    Song song_;
    Where restartLine_;
    std::vector<Where> patternLines_;
};

}  // namespace

namespace song {

bool parse(const std::string& file, std::string_view text, Parsed& out, Problems& problems, bool synthesize,
           const Budget& budget) {
    // Emptied before reading because the warnings are written straight into it. After a failure
    // out therefore holds the warnings found so far, but no key and no module.
    out = Parsed{};
    Song s;
    if (!SongReader(file, text, synthesize, budget, problems, out.warnings).read(s)) return false;
    out.key = s.key;
    out.module = std::move(s.module);
    return true;
}

bool make(const std::string& songFile, std::string_view songText, const std::string& creditsFile,
          std::string_view creditsText, Made& made, Problems& problems) {
    // The same line ends and byte-order mark rules as a source read from a file.
    Parsed song;
    // The song is read in full, synthesis included unless the default says otherwise, before the
    // credits are looked at; a problem in the song hides those of the credits.
    if (!parse(songFile, source::normaliseText(songText), song, problems)) return false;
    if (song.key.empty()) return problems.add({songFile}, "no 'song KEY' line (the credits key)");
    source::KeyValues credits;
    if (!source::parseKeyValues(creditsFile, source::normaliseText(creditsText), source::Separator::Equals, credits,
                                problems))
        return false;
    // The song's key is the prefix of its credits: a song line with the key intro looks for
    // "intro.title" and "intro.composer". Both have to be there.
    const source::Entry* title = credits.find(song.key + ".title");
    const source::Entry* composer = credits.find(song.key + ".composer");
    if (title == nullptr || composer == nullptr) return problems.add({creditsFile}, "no credits for " + song.key);
    // The XM header has 20 bytes for each of these two fields, so longer text is cut. The cut
    // counts bytes, not characters.
    song.module.name = title->value.substr(0, 20);
    song.module.tracker = composer->value.substr(0, 20);
    const std::string problem = xm::checkLimits(song.module);
    if (!problem.empty()) return problems.add({songFile}, problem);
    // Set only once everything has succeeded, so a caller's earlier result is not replaced by half
    // of a new one.
    made = Made{xm::write(song.module), std::move(song.warnings)};
    return true;
}

}  // namespace song
