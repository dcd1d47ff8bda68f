// Reading an issue folder with what the program has compiled in: the intro
// font's glyphs and the music credits. Apart from the content tables, so
// that a program that never reads a folder links none of the generator.
#include "issue/editions.h"

#include "assets/assets.h"
#include "issue/issue_data.h"

namespace issue {

bool readEdition(const FileSource& files, Edition& edition, source::Problems& problems) {
    const FallbackCredits credits{{issue_data::kCredits, issue_data::kCreditsLength}, "assets/credits.txt (built in)"};
    return loadEdition(files, introGlyphs(), credits, edition, problems);
}

const IntroGlyphs& introGlyphs() {
    // A code has a glyph when its 32 x 32 cell (codes 32..90 side by side)
    // has a pixel set.
    static const IntroGlyphs glyphs = [] {
        IntroGlyphs g;
        for (int code = 33; code <= 90; ++code) {
            const int x0 = (code - 32) * 32;
            for (int y = 0; y < kBigFontSheetHeight && !g.drawn[code]; ++y)
                for (int x = x0; x < x0 + 32; ++x)
                    if (bigFontSheet[y * kBigFontSheetWidth + x] != 0) g.drawn[code] = true;
        }
        return g;
    }();
    return glyphs;
}

}  // namespace issue
