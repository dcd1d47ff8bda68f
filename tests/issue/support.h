// What the tests of the issue's sources read from the repository: a whole
// source file, and the intro font's glyph list as the build's generator
// reads it.
#pragma once

#include <string>

#include "source/source.h"
#include "tools/artgen/intro_font.h"

// The whole file, as the loader reads it (empty when it cannot be read).
inline std::string fileText(const std::string& path) {
    std::string text;
    source::Problems problems;
    source::readFile(path, source::kMaxSourceBytes, text, problems);
    return text;
}

inline const issue::IntroGlyphs& repositoryGlyphs() {
    static const issue::IntroGlyphs glyphs = [] {
        issue::IntroGlyphs g;
        source::Problems problems;
        artgen::readIntroGlyphs(QV_SOURCE_DIR "/assets/art/bigfont.txt", g, problems);
        return g;
    }();
    return glyphs;
}
