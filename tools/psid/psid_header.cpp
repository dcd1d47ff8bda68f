/*
 * Builds a one-song PSID image from a program and its tune table fields, and lists where a given
 * image is read differently from what it says. tuneFields checks and fills PsidFields, buildPsid
 * lays them out in the header and appends the program; psidCorrections works separately on raw
 * bytes and only reports. Header words are big-endian, while the load address that leads the
 * program is little-endian. An image from buildPsid with speedBits 0 gets no lines from
 * psidCorrections.
 */
#include "tools/psid/psid_header.h"

#include <cstdio>

std::vector<std::string> psidCorrections(const std::uint8_t* image, std::size_t count) {
    std::vector<std::string> out;
    // Reads past the end give 0, so the code below can ask for any offset. Tests such as count >=
    // 16 keep a truncated header from drawing complaints about fields it does not contain.
    auto byte = [&](std::size_t i) -> unsigned { return i < count ? image[i] : 0u; };
    auto word = [&](std::size_t i) -> unsigned { return byte(i) << 8 | byte(i + 1); };
    char text[200];
    auto say = [&](const char* format, auto... values) {
        if constexpr (sizeof...(values) == 0) {
            out.emplace_back(format);
        } else {
            std::snprintf(text, sizeof text, format, values...);
            out.emplace_back(text);
        }
    };
    if (count < kPsidDataOffset) say("header cut short at %zu bytes: the missing bytes read as 0", count);
    const bool rsid = byte(0) == 'R' && byte(1) == 'S' && byte(2) == 'I' && byte(3) == 'D';
    if (count >= 4 && !rsid && !(byte(0) == 'P' && byte(1) == 'S' && byte(2) == 'I' && byte(3) == 'D'))
        say("no PSID or RSID mark: read as PSID all the same");
    if (rsid) say("an RSID tune (for a real machine) read as PSID: no ROM, no interrupts, no timers");
    const unsigned version = word(4);
    if (count >= 6 && version != 2)
        say("version %u read as version 2%s", version,
            version < 1 || version > 4 ? " (PSID versions are 1..4)" : " (the fields that differ are ignored)");
    const unsigned offset = word(6);
    if (offset > 0xFF) say("data offset 0x%04X read as 0x%02X (its low byte)", offset, offset & 0xFF);
    if (word(8) != 0) say("header load address 0x%04X ignored: the program's first two bytes give it", word(8));
    // Only the low byte counts: 0x017C points at 0x7C. The load address found there is
    // little-endian, so bytes 00 10 mean 0x1000.
    const std::size_t d = offset & 0xFF;
    const unsigned load = byte(d) | byte(d + 1) << 8;
    if (count >= 12 && word(10) == 0)
        say("init address 0 (the load address, 0x%04X) called at 0x0000", load);
    if (count >= 14 && word(12) == 0)
        say("play address 0: taken from the interrupt vector at 0x0314 after an extra init call");
    if (count >= 16) {
        const unsigned songs = word(14), start = word(16);
        if (songs < 1 || songs > 256) say("%u songs (a PSID file has 1..256): song 1 is played", songs);
        else if (songs > 1) say("%u songs: only song 1 is played", songs);
        // A start song outside 1..songs is shown with the song count: 5 in a file of 3 gives
        // "start song 5 of 3". The temporary string behind c_str() lives until say returns, and
        // say copies the text.
        if (count >= 18 && start != 1)
            say("start song %u%s: song 1 is played", start,
                start < 1 || start > songs ? (" of " + std::to_string(songs)).c_str() : "");
    }
    if (count >= 22) {
        const std::uint32_t speed = static_cast<std::uint32_t>(word(18)) << 16 | word(20);
        if (speed & 1u) say("speed bit of song 1 set (timer timing): played at 50 calls a second all the same");
        const unsigned songs = word(14);
        // Bit n stands for song n + 1, so with 3 songs bits 3 and up are surplus: 0x00000009 >> 3
        // is 1 and is reported. The test songs < 32 comes first because shifting a 32-bit value by
        // 32 or more is undefined.
        if (songs < 32 && (speed >> songs) != 0) say("speed bits 0x%08X set for songs the file does not have", speed);
    }
    if (count >= 120 && version >= 2) {
        const unsigned flags = word(118);
        if (flags & 1u) say("flags: MUS data, played as machine code");
        // Clock and SID model are two-bit fields at bits 2..3 and 4..5. Only the value 2 is
        // reported; 0, 1 and 3 pass silently.
        if ((flags >> 2 & 3u) == 2) say("flags: NTSC clock, played at the PAL clock (50 frames a second)");
        if ((flags >> 4 & 3u) == 2) say("flags: an 8580 SID, played on the one SID model emulated here");
        if (version == 2 && (flags >> 6) != 0) say("flags 0x%04X: bits 6..15 are not version 2 flags; ignored", flags);
    }
    // The load address takes two bytes and the rest is program. At load 0xF000, 0x1800 bytes would
    // end at 0x10800, so 0x800 are reported as dropped.
    if (count > d + 2) {
        const std::size_t bytes = count - d - 2;
        if (load + bytes > 0x10000)
            say("%zu program bytes past 0xFFFF dropped (load address 0x%04X)", load + bytes - 0x10000, load);
    } else if (count >= kPsidDataOffset) {
        say("no program bytes after the load address");
    }
    return out;
}

bool tuneFields(const source::KeyValues& tunes, const source::KeyValues& credits, const std::string& number,
                PsidFields& fields, source::Problems& problems) {
    // The list may arrive with entries in it, so success means that none were added here. Reading
    // goes on after a bad field, to collect the problems in one pass.
    const std::size_t before = problems.size();
    const std::string tune = "tune" + number;
    // Each field is checked where it is read, so that a problem names the
    // line of the source it comes from.
    auto address = [&](const char* field) -> std::uint16_t {
        const source::Entry* e = tunes.require(tune + "." + field, problems);
        unsigned long long v = 0;
        if (e != nullptr && (!source::parseUnsigned(e->value, 0xFFFF, v) || v == 0))
            problems.add(tunes.at(*e), e->key + ": " + source::quote(e->value) +
                                           " is not an address 0x0001..0xFFFF (decimal or 0x hex)");
        return static_cast<std::uint16_t>(v);
    };
    auto text = [&](const source::KeyValues& kv, const std::string& key) -> std::string {
        const source::Entry* e = kv.require(key, problems);
        if (e == nullptr) return {};
        if (e->value.size() >= kPsidTextField)
            problems.add(kv.at(*e), key + ": " + std::to_string(e->value.size()) + " characters, more than the " +
                                        std::to_string(kPsidTextField - 1) + " a PSID text field holds");
        return e->value;
    };
    fields = PsidFields{};
    fields.title = text(tunes, tune + ".title");
    fields.release = text(tunes, "release");
    fields.author = text(credits, "sid.composer");
    fields.initAddress = address("init");
    fields.playAddress = address("play");
    unsigned long long bits = 0;
    const source::Entry* speed = tunes.require(tune + ".speed", problems);
    if (speed != nullptr && !source::parseUnsigned(speed->value, 0xFFFFFFFF, bits))
        problems.add(tunes.at(*speed), speed->key + ": " + source::quote(speed->value) + " is not a number 0..0xFFFFFFFF");
    fields.speedBits = static_cast<std::uint32_t>(bits);
    return problems.size() == before;
}

namespace {

// High byte first. Bits above 15 are dropped, so buildPsid splits the 32-bit speedBits into two
// words.
void putWord(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
    image[at] = static_cast<std::uint8_t>(value >> 8);
    image[at + 1] = static_cast<std::uint8_t>(value);
}

// Copies the characters only: the rest of the field, with at least one closing zero, comes from
// the zero-filled header, so image must be assigned first.
bool putText(std::vector<std::uint8_t>& image, std::size_t at, const std::string& text, const char* what,
             const std::string& file, source::Problems& problems) {
    if (text.size() >= kPsidTextField) return problems.add({file}, std::string(what) + " longer than 31 characters");
    for (std::size_t i = 0; i < text.size(); ++i) image[at + i] = static_cast<std::uint8_t>(text[i]);
    return true;
}

}  // namespace

bool buildPsid(const std::vector<std::uint8_t>& program, const PsidFields& fields, const std::string& file,
               std::vector<std::uint8_t>& image, source::Problems& problems) {
    if (program.size() < 3) return problems.add({file}, "program too short");
    const std::size_t load = static_cast<std::size_t>(program[0] | (program[1] << 8));
    // The two load address bytes take no memory, hence the - 2. A program may reach the last byte:
    // load 0xFFFF with 3 bytes gives exactly 0x10000 and passes.
    if (load + program.size() - 2 > 0x10000) return problems.add({file}, "program runs past 0xFFFF");
    if (fields.playAddress == 0 || fields.initAddress == 0)
        return problems.add({file}, "init and play addresses must be set");
    // The checks above leave image as it was; an overlong text further down leaves it with a
    // partial header. Header bytes not set below stay 0.
    image.assign(kPsidDataOffset, 0);
    image[0] = 'P';
    image[1] = 'S';
    image[2] = 'I';
    image[3] = 'D';
    putWord(image, 4, 2);
    putWord(image, 6, kPsidDataOffset);
    putWord(image, 8, 0);
    putWord(image, 10, fields.initAddress);
    putWord(image, 12, fields.playAddress);
    putWord(image, 14, 1);
    putWord(image, 16, 1);
    putWord(image, 18, fields.speedBits >> 16);
    putWord(image, 20, fields.speedBits & 0xFFFF);
    // The three 32-byte fields lie back to back at 22, 54 and 86 and end where the flags start, at
    // 118.
    if (!putText(image, 22, fields.title, "title", file, problems) ||
        !putText(image, 54, fields.author, "author", file, problems) ||
        !putText(image, 86, fields.release, "release", file, problems))
        return false;
    // Flags: built-in player, PAL, 6581.
    putWord(image, 118, 0x0014);
    image.insert(image.end(), program.begin(), program.end());
    return true;
}
