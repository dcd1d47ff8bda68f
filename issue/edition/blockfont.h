// Block-letter titles: five article lines of code page 437 full blocks,
// centred in 80 columns, shaded from yellow at the top to red at the bottom.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "issue/edition/markup.h"

namespace issue {

// Width in columns of the title for text, or -1 when a character has no
// block letter.
int titleWidth(std::string_view text);

// Appends the five lines of the title. Letters are upper-cased; capitals,
// digits, space and ! . - ' : / & + ? have block letters. False, with the
// problem at where, for any other character or a title wider than 80.
bool renderTitle(std::string_view text, std::vector<ArticleLine>& out, const source::Where& where,
                 source::Problems& problems);

}  // namespace issue
