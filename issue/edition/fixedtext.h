// The reader's fixed strings (title, menu labels and flags, ticker texts,
// intro lines and scroller) read from their source file, with the music
// credits filled in from the credits file, and checked for what the reader
// and the intro need of them: every entry present, lengths that fit the
// heading, the menu rows and the intro screen, flags 0 or 1.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "source/source.h"
#include "issue/edition/scroller.h"

namespace issue {

// key = value pairs of the credits file (song1.title, sid.composer, ...).
using Credits = std::map<std::string, std::string>;
bool parseCredits(const std::string& file, std::string_view text, Credits& credits, source::Problems& diags);

// What fillKeys does with a { that opens no key of its keys: it is given the
// name up to the next } (closed false when none follows) and returns true to
// keep the { as written and read on after it, false to stop there.
using UnknownKey = std::function<bool(std::string_view name, bool closed)>;

// text into out with every {key} of keys replaced by its value and every
// {key:caps} by the value in capitals. With doubled, "{{" stays as written
// and opens no key. False when unknown stopped it.
bool fillKeys(std::string_view text, const Credits& keys, bool doubled, const UnknownKey& unknown, std::string& out);

struct FixedStrings {
    std::string readerTitle;
    std::string menuLabel[21];
    int menuEnabled[21] = {};
    std::string tickerText[6];
    std::string introLines[10];
    std::string introScroller;
    std::vector<ScrollerPiece> scrollerPieces;  // as written, for the checks against the intro font
};

// Source format, one entry a line ('#' starts a comment):
//   title = "TEXT"
//   menu N = FLAG "LABEL"          N = 1..20, FLAG 0 or 1
//   ticker lead = SPACES           spaces before every ticker text
//   ticker text = "TEXT"           the part every ticker text shares
//   ticker N = "CREDIT"            N = 1..5, {key} inserts a credit
//   intro N = "TEXT"               N = 1..9
//   scroller lead = SPACES
//   scroller = "PIECE"             pieces in order, {key} inserts a credit
// {key:caps} inserts the credit in capitals (the scroller's names: a
// lower-case "a" would hold the scroller).
// Values keep every space between the quotes.
bool parseFixedStrings(const std::string& file, std::string_view text, const Credits& credits,
                       FixedStrings& out, source::Problems& diags);

}  // namespace issue
