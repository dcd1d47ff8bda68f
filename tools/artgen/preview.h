// PNG previews of the generated art, at 1:1 and at 2x.
#pragma once

#include <string>

#include "tools/artgen/art.h"

namespace artgen {

// False with "file: cannot write (reason)" at the first picture that does
// not land.
bool writePreviews(const std::string& dir, const IndexedImage& font, const IndexedImage& bigFont,
                   const IndexedImage& grunge, const IndexedImage& carbon, source::Problems& problems);

}  // namespace artgen
