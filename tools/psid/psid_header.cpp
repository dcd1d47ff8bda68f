/*
 * Reports how a PSID image departs from its header, and builds version 2 images from a program and
 * its texts. Header words are big-endian, while the load address in front of the program is
 * little-endian, so the two are put together differently. The checking half collects messages and
 * rejects nothing; the building half stops at the first problem and names it in error. Both rely
 * on the load address being the first two bytes of the program data.
 */
#include "tools/psid/psid_header.h"

#include <cstdio>

std::vector<std::string> psidCorrections(const std::uint8_t* image, std::size_t count) {
    std::vector<std::string> out;
    // Bytes past the end read as 0, so the checks below need no length tests of their own, even
    // for an empty image.
    auto byte = [&](std::size_t i) -> unsigned { return i < count ? image[i] : 0u; };
    auto word = [&](std::size_t i) -> unsigned { return byte(i) << 8 | byte(i + 1); };
    char text[160];
    if (count < kPsidDataOffset) {
        std::snprintf(text, sizeof text, "header cut short at %zu bytes: the missing bytes read as 0", count);
        out.emplace_back(text);
    }
    if (count >= 4 && !(byte(1) == 'S' && byte(2) == 'I' && byte(3) == 'D' && (byte(0) == 'P' || byte(0) == 'R')))
        out.emplace_back("no PSID or RSID mark: read as PSID all the same");
    const unsigned offset = word(6);
    if (offset > 0xFF) {
        std::snprintf(text, sizeof text, "data offset 0x%04X read as 0x%02X (its low byte)", offset, offset & 0xFF);
        out.emplace_back(text);
    }
    if (word(8) != 0) {
        std::snprintf(text, sizeof text, "header load address 0x%04X ignored: the program's first two bytes give it",
                      word(8));
        out.emplace_back(text);
    }
    // Only the low 16 bits of the length count: a full image of 0x1007E bytes becomes 0x7E, which
    // with data offset 0x7C leaves no program bytes.
    const std::size_t length = count & 0xFFFF;
    if (length != count) {
        std::snprintf(text, sizeof text, "image of %zu bytes read as %zu (its length modulo 65536)", count, length);
        out.emplace_back(text);
    }
    const std::size_t d = offset & 0xFF;
    if (length > d + 2) {
        const std::size_t load = byte(d) | byte(d + 1) << 8;
        const std::size_t bytes = length - d - 2;
        // Load address 0xFFF0 with 0x20 bytes ends at 0x10010, so 16 bytes are reported as
        // dropped.
        if (load + bytes > 0x10000) {
            std::snprintf(text, sizeof text, "%zu program bytes past 0xFFFF dropped (load address 0x%04zX)",
                          load + bytes - 0x10000, load);
            out.emplace_back(text);
        }
    } else if (count >= kPsidDataOffset) {
        // A shorter image has already been reported as cut short, so it does not get this second
        // message.
        out.emplace_back("no program bytes after the load address");
    }
    return out;
}

namespace {

void putWord(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
    image[at] = static_cast<std::uint8_t>(value >> 8);
    image[at + 1] = static_cast<std::uint8_t>(value);
}

bool putText(std::vector<std::uint8_t>& image, std::size_t at, const std::string& text,
             const char* what, std::string& error) {
    // A text of 32 characters is refused too: with at most 31, the last byte of the field keeps
    // the zero from the fill in buildPsid.
    if (text.size() >= kPsidTextField) {
        error = std::string(what) + " longer than 31 characters";
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) image[at + i] = static_cast<std::uint8_t>(text[i]);
    return true;
}

}  // namespace

bool buildPsid(const std::vector<std::uint8_t>& program, const PsidFields& fields,
               std::vector<std::uint8_t>& image, std::string& error) {
    // Two bytes of load address and at least one byte of program.
    if (program.size() < 3) {
        error = "program too short";
        return false;
    }
    const std::size_t load = program[0] | (program[1] << 8);
    // The end may be exactly 0x10000: load address 0xFFFE takes two program bytes, not three.
    if (load + program.size() - 2 > 0x10000) {
        error = "program runs past 0xFFFF";
        return false;
    }
    if (fields.playAddress == 0 || fields.initAddress == 0) {
        error = "init and play addresses must be set";
        return false;
    }
    // The zero fill supplies the padding of the texts and each byte not set below. It also wipes
    // image, so program must be a different vector. A text refused later leaves a partly filled
    // header behind, while the checks above leave image untouched.
    image.assign(kPsidDataOffset, 0);
    image[0] = 'P';
    image[1] = 'S';
    image[2] = 'I';
    image[3] = 'D';
    putWord(image, 4, 2);
    putWord(image, 6, kPsidDataOffset);
    // Zero sends the reader to the first two bytes of the data for the load address.
    putWord(image, 8, 0);
    putWord(image, 10, fields.initAddress);
    putWord(image, 12, fields.playAddress);
    putWord(image, 14, 1);
    putWord(image, 16, 1);
    // The 32 speed bits go out as two words, high half first.
    putWord(image, 18, fields.speedBits >> 16);
    putWord(image, 20, fields.speedBits & 0xFFFF);
    if (!putText(image, 22, fields.title, "title", error)) return false;
    if (!putText(image, 54, fields.author, "author", error)) return false;
    if (!putText(image, 86, fields.release, "release", error)) return false;
    // Flags: built-in player, PAL, 6581.
    putWord(image, 118, 0x0014);
    // The header is exactly kPsidDataOffset bytes long, so the program lands at the offset stored
    // in byte 6.
    image.insert(image.end(), program.begin(), program.end());
    return true;
}
