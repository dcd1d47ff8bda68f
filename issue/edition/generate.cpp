/*
 * Turns a set of sources into a checked issue. The credits and the database are read first,
 * because the keys they give are filled into the fixed strings, and the database's keys into the
 * slots. Apart from an unusable root, a failure does not end the run: problems collect in one list
 * so that a single run shows as many as possible. The rules that span several slots are tested
 * last, and only if nothing else went wrong.
 */
#include "issue/edition/generate.h"

#include <algorithm>

#include "source/source.h"

#include "issue/edition/charts.h"
#include "issue/edition/issuekeys.h"

namespace issue {

namespace {

// Searches line by line, so a text broken over two lines is not found.
bool mentions(const SlotArticle& article, const std::string& needle) {
    for (const ArticleLine& l : article.lines)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace

bool checkIssue(const Issue& issue, const Credits& credits, source::Problems& diags) {
    const std::size_t before = diags.size();
    const SlotArticle& music = issue.slots[15];
    for (int n = 1; n <= 4; ++n) {
        for (const char* what : {".title", ".composer"}) {
            const std::string key = "song" + std::to_string(n) + what;
            const auto it = credits.find(key);
            // A song credit that is not given demands nothing of the music page.
            if (it == credits.end()) continue;
            if (!mentions(music, it->second))
                diags.push_back({music.file, 0, "the music page does not mention " + key + " \"" + it->second +
                                                    "\" (write it exactly as in the credits, on one line)"});
        }
    }
    const auto& a = issue.slots[16].lines;
    const auto& b = issue.slots[18].lines;
    // Comparing sizes first keeps b[i] in range, and the loop stops at the first difference.
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i)
        same = a[i].text == b[i].text && a[i].colours == b[i].colours && a[i].faces == b[i].faces &&
               a[i].band == b[i].band;
    if (!same) diags.push_back({issue.slots[18].file, 0, "slot 18 must repeat slot 16 line for line"});
    const SlotArticle& empty = issue.slots[19];
    // The last line is exempt: of three lines, only the first two are checked. Writing i + 1 <
    // size also avoids the wrap-around that size - 1 would have on an article without lines.
    for (std::size_t i = 0; i + 1 < empty.lines.size(); ++i)
        if (!empty.lines[i].text.empty() || empty.lines[i].band != "0")
            diags.push_back({empty.file, i < empty.origin.size() ? empty.origin[i] : 0, "slot 19 must stay empty"});
    return diags.size() == before;
}

bool generateIssue(const FileSource& files, const SourceNames& names, const IntroGlyphs& glyphs,
                   const FallbackCredits* fallback, ReleaseDb& db, Issue& issue, source::Problems& diags) {
    if (!files.checkRoot(diags)) return false;
    const std::size_t before = diags.size();
    std::string text;
    Credits credits;
    // The fallback stands in only for an absent file. One that exists but cannot be read is a
    // problem, not a reason to switch.
    if (fallback != nullptr && !files.exists(names.credits)) {
        issue.credits = std::string(fallback->text);
        parseCredits(fallback->name, issue.credits, credits, diags);
    } else if (files.readText(names.credits, text, diags)) {
        issue.credits = text;
        parseCredits(files.name(names.credits), text, credits, diags);
    }
    bool haveDb = false;
    if (files.readText(names.db, text, diags)) haveDb = parseReleaseDb(files.name(names.db), text, db, diags);
    // The issue line alone gives the keys: a problem elsewhere in the
    // database leaves them good for the slots and fixed.txt.
    const Credits keys = db.issue > 0 ? issueKeys(db) : Credits{};
    // insert leaves existing keys alone, so a value from the credits wins over a database key of
    // the same name.
    credits.insert(keys.begin(), keys.end());  // {issue.date} and the rest, for the fixed strings
    if (const auto date = keys.find("issue.date"); date != keys.end()) issue.date = date->second;
    const std::string fixedFile = files.name(names.fixed);
    // The glyph check runs only on strings that parsed without a problem.
    if (files.readText(names.fixed, text, diags) && parseFixedStrings(fixedFile, text, credits, issue.strings, diags))
        checkScrollerPieces(fixedFile, issue.strings.scrollerPieces, glyphs, diags);
    const Expander expander = haveDb ? makeExpander(db) : Expander{};

    // The path taken for each slot, indexed by slot number; an empty string means none so far.
    std::string found[kSlotCount + 1];
    std::vector<std::string> entries;
    const bool listed = files.list(names.slots, entries, diags);
    for (const std::string& name : entries) {
        // Files with other endings are passed over silently. The length test protects the
        // subtraction here and the look at the first three characters below.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
        const std::string path = names.slots + "/" + name;
        if (name[0] < '0' || name[0] > '9' || name[1] < '0' || name[1] > '9' || name[2] != '-') {
            diags.push_back({files.name(path), 0, "slot files are named NN-name.txt with NN = 01..20"});
            continue;
        }
        // "11-editorial.txt" gives 1 * 10 + 1 = 11.
        const int slot = (name[0] - '0') * 10 + (name[1] - '0');
        if (slot < 1 || slot > kSlotCount) {
            diags.push_back({files.name(path), 0, "slot number " + std::to_string(slot) + " is not 1 to 20"});
            continue;
        }
        // The names come sorted, so the alphabetically first file keeps the slot and later ones
        // are reported.
        if (!found[slot].empty()) {
            diags.push_back({files.name(path), 0,
                             "a second file for slot " + std::to_string(slot) + " (" + files.name(found[slot]) + ")"});
            continue;
        }
        found[slot] = path;
    }
    for (int s = 1; s <= kSlotCount; ++s) {
        if (found[s].empty()) {
            // If listing failed, that problem is already recorded, and a missing-file message for
            // each slot would only bury it.
            if (listed) diags.push_back({files.name(names.slots), 0, "no file for slot " + std::to_string(s)});
            continue;
        }
        if (!files.readText(found[s], text, diags)) continue;
        parseSlotSource(files.name(found[s]), fillIssueKeys(text, keys), s, expander, issue.slots[s], diags);
    }
    if (!haveDb) {
        // Every computed directive fails while the database does: one line
        // says so instead of one for each.
        const auto waiting = [](const source::Problem& p) {
            // Recognised by wording alone: this ending has to stay identical to the message given
            // for a directive without a database.
            return p.message.ends_with(": no release database loaded");
        };
        // Counting and erasing start at before, so problems the caller already had in the list are
        // left alone. The count must come first, as the summary needs it.
        const auto n = std::count_if(diags.begin() + static_cast<std::ptrdiff_t>(before), diags.end(), waiting);
        diags.erase(std::remove_if(diags.begin() + static_cast<std::ptrdiff_t>(before), diags.end(), waiting), diags.end());
        if (n > 0)
            diags.push_back({files.name(names.db), 0,
                             "the charts and statistics (" + std::to_string(n) +
                                 " computed directives) are made once the database reads without a problem"});
    }
    // Comparing slots that failed to read would only produce follow-on problems.
    if (diags.size() == before) checkIssue(issue, credits, diags);
    return diags.size() == before;
}

bool generateIssue(const SourcePaths& paths, const IntroGlyphs& glyphs, ReleaseDb& db, Issue& issue,
                   source::Problems& diags) {
    // An empty root leaves the four paths untouched, and the null fallback makes the credits file
    // compulsory.
    const FolderSource asGiven("");
    return generateIssue(asGiven, {paths.slotsDir, paths.dbFile, paths.fixedFile, paths.creditsFile}, glyphs, nullptr,
                         db, issue, diags);
}

}  // namespace issue
