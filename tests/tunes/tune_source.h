// What a tune's source says about its instruments: the comment that ends
// each instrument line names it and tags the parts it plays, e.g.
//   instruments ..= [($09, $a9, w_lead, ...)] ; 6 lead (melody)
// Tags: melody (carries the tune), drum, legato (notes join without a
// hard restart).
#pragma once

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tunesource {

struct Instrument {
    std::string name;
    std::set<std::string> tags;
    bool is(const std::string& tag) const { return tags.count(tag) != 0; }
};

inline std::string path(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/assets/tunes/tune%02d.s", n);
    return std::string(QV_SOURCE_DIR) + name;
}

// Instrument number -> name and tags, from tune n's source.
inline std::map<int, Instrument> instruments(int n) {
    std::map<int, Instrument> out;
    std::ifstream in(path(n));
    std::string line;
    const std::regex shape(R"(^instruments \.\.= \[.*\)\] *; *(\d+) ([^(]*?) *(\((.*)\))? *$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, shape)) continue;
        Instrument ins;
        ins.name = m[2];
        std::stringstream tags(m[4]);
        std::string tag;
        while (std::getline(tags, tag, ',')) {
            tag.erase(0, tag.find_first_not_of(' '));
            tag.erase(tag.find_last_not_of(' ') + 1);
            if (!tag.empty()) ins.tags.insert(tag);
        }
        out[std::stoi(m[1])] = ins;
    }
    return out;
}

}  // namespace tunesource
