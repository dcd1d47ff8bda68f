/*
 * Builds the whole issue from its source files and then checks rules that span several of them.
 * Credits and release database are read first because the fixed strings and the articles take
 * values from both. The slot files are then matched to their numbers and parsed in slot order. A
 * failed step adds to the shared problem list and the work goes on where it can, so success is
 * judged by whether that list has grown. The checks across articles run only on an issue that has
 * produced no problem so far.
 */
#include "tools/issuegen/generate.h"

#include "tools/source/source.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/issuegen/charts.h"
#include "tools/issuegen/issuekeys.h"

namespace issuegen {

namespace {

// The text must stand within a single line; one broken across two lines is not found.
bool mentions(const SlotArticle& article, const std::string& needle) {
    for (const ArticleLine& l : article.lines)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace

// Expects all slots to be parsed already and only reads them.
bool checkIssue(const Issue& issue, const Credits& credits, source::Problems& diags) {
    const std::size_t before = diags.size();
    const SlotArticle& music = issue.slots[15];
    for (int n = 1; n <= 4; ++n) {
        for (const char* what : {".title", ".composer"}) {
            const std::string key = "song" + std::to_string(n) + what;
            const auto it = credits.find(key);
            // A song the credits do not list is no problem, so an issue may have fewer than four.
            if (it == credits.end()) continue;
            if (!mentions(music, it->second))
                diags.push_back({music.file, 0, "the music page does not mention " + key + " \"" + it->second +
                                                    "\" (write it exactly as in the credits, on one line)"});
        }
    }
    const auto& a = issue.slots[16].lines;
    const auto& b = issue.slots[18].lines;
    // The lengths are compared first, which keeps the index valid for both articles in the loop.
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i)
        same = a[i].text == b[i].text && a[i].colours == b[i].colours && a[i].faces == b[i].faces &&
               a[i].band == b[i].band;
    if (!same) diags.push_back({issue.slots[18].file, 0, "slot 18 must repeat slot 16 line for line"});
    const SlotArticle& empty = issue.slots[19];
    // The last line is exempt: of three lines, 0 and 1 are checked. Writing i + 1 < size also
    // copes with no lines at all, where size - 1 would wrap to a huge number.
    for (std::size_t i = 0; i + 1 < empty.lines.size(); ++i)
        if (!empty.lines[i].text.empty() || empty.lines[i].band != "0")
            diags.push_back({empty.file, i < empty.origin.size() ? empty.origin[i] : 0, "slot 19 must stay empty"});
    return diags.size() == before;
}

// Returns true only if this call added no problem; after false the issue may be partly filled.
bool generateIssue(const SourcePaths& paths, ReleaseDb& db, Issue& issue, source::Problems& diags) {
    const std::size_t before = diags.size();
    std::string text;
    Credits credits;
    if (source::readText(paths.creditsFile, text, diags)) parseCredits(paths.creditsFile, text, credits, diags);
    bool haveDb = false;
    if (source::readText(paths.dbFile, text, diags)) haveDb = parseReleaseDb(paths.dbFile, text, db, diags);
    const Credits keys = haveDb ? issueKeys(db) : Credits{};
    // insert leaves existing keys alone, so a value in the credits file wins over one derived from
    // the database.
    credits.insert(keys.begin(), keys.end());  // {issue.date} and the rest, for the fixed strings
    // The scroller is checked against the intro font only after the fixed strings were read
    // without a problem.
    if (source::readText(paths.fixedFile, text, diags) &&
        parseFixedStrings(paths.fixedFile, text, credits, issue.strings, diags)) {
        artgen::IntroFont font;
        if (source::readText(paths.introFontFile, text, diags) && artgen::readIntroFont(paths.introFontFile, text, font, diags))
            checkScrollerPieces(paths.fixedFile, issue.strings.scrollerPieces, font, diags);
    }
    const Expander expander = haveDb ? makeExpander(db) : Expander{};

    // An empty path means that no file has claimed the slot yet.
    std::string found[kSlotCount + 1];
    std::error_code ec;
    // Passing ec makes a folder that cannot be opened give an empty loop and an error reported
    // below, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(paths.slotsDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".txt") continue;
        const std::string path = entry.path().string();
        // The length is tested first, so the three characters looked at afterwards exist.
        if (name.size() < 4 || name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9' || name[2] != '-') {
            diags.push_back({path, 0, "slot files are named NN-name.txt with NN = 01..20"});
            continue;
        }
        const int slot = (name[0] - '0') * 10 + (name[1] - '0');
        if (slot < 1 || slot > kSlotCount) {
            diags.push_back({path, 0, "slot number " + std::to_string(slot) + " is not 1 to 20"});
            continue;
        }
        // The folder is listed in no particular order, so either of two files for one slot may be
        // the one reported as second.
        if (!found[slot].empty()) {
            diags.push_back({path, 0, "a second file for slot " + std::to_string(slot) + " (" + found[slot] + ")"});
            continue;
        }
        found[slot] = path;
    }
    if (ec) diags.push_back({paths.slotsDir, 0, "cannot list the slot files: " + ec.message()});
    // Going by slot number keeps the order of the problems independent of the folder listing.
    for (int s = 1; s <= kSlotCount; ++s) {
        if (found[s].empty()) {
            diags.push_back({paths.slotsDir, 0, "no file for slot " + std::to_string(s)});
            continue;
        }
        if (!source::readText(found[s], text, diags)) continue;
        // The issue keys are filled into the raw text before it is parsed, so the parser sees
        // their values.
        parseSlotSource(found[s], fillIssueKeys(text, keys), s, expander, issue.slots[s], diags);
    }
    // After an earlier failure an article may be missing or incomplete, and comparing it would
    // only add misleading problems.
    if (diags.size() == before) checkIssue(issue, credits, diags);
    return diags.size() == before;
}

}  // namespace issuegen
