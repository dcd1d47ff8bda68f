// The intro font's glyph list read from the repository's font source, as
// the build's generator reads it.
#pragma once

#include "tools/artgen/intro_font.h"

inline const issue::IntroGlyphs& repositoryGlyphs() {
    static const issue::IntroGlyphs glyphs = [] {
        issue::IntroGlyphs g;
        source::Problems problems;
        artgen::readIntroGlyphs(QV_SOURCE_DIR "/assets/art/bigfont.txt", g, problems);
        return g;
    }();
    return glyphs;
}
