#include "tools/psid/psid_header.h"

#include <sstream>

std::string creditValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        std::size_t start = eq + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        if (name == key) return line.substr(start);
    }
    return {};
}

namespace {

void putWord(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
    image[at] = static_cast<std::uint8_t>(value >> 8);
    image[at + 1] = static_cast<std::uint8_t>(value);
}

bool putText(std::vector<std::uint8_t>& image, std::size_t at, const std::string& text,
             const char* what, std::string& error) {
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
    if (program.size() < 3) {
        error = "program too short";
        return false;
    }
    const std::size_t load = program[0] | (program[1] << 8);
    if (load + program.size() - 2 > 0x10000) {
        error = "program runs past 0xFFFF";
        return false;
    }
    if (fields.playAddress == 0 || fields.initAddress == 0) {
        error = "init and play addresses must be set";
        return false;
    }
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
    if (!putText(image, 22, fields.title, "title", error)) return false;
    if (!putText(image, 54, fields.author, "author", error)) return false;
    if (!putText(image, 86, fields.release, "release", error)) return false;
    // Flags: built-in player, PAL, 6581.
    putWord(image, 118, 0x0014);
    image.insert(image.end(), program.begin(), program.end());
    return true;
}
