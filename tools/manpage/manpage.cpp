#include "tools/manpage/manpage.h"

#include <sstream>
#include <vector>

namespace manpage {

namespace {

// A character of UTF-8 text from p on, as roff writes it; p moves past it.
std::string roffCharacter(const std::string& s, std::size_t& p) {
    const unsigned char c = static_cast<unsigned char>(s[p]);
    if (c < 0x80) {
        ++p;
        if (c == '\\') return "\\e";
        return std::string(1, static_cast<char>(c));
    }
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    unsigned code = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : length == 2 ? c & 0x1Fu : '?';
    for (int i = 1; i < length; ++i) {
        if (p + static_cast<std::size_t>(i) >= s.size()) {
            length = 1;
            code = '?';
            break;
        }
        code = (code << 6) | (static_cast<unsigned char>(s[p + static_cast<std::size_t>(i)]) & 0x3Fu);
    }
    p += static_cast<std::size_t>(length);
    switch (code) {
    case 0x00D7: return "\\(mu";
    case 0x2026: return "\\&...";
    case 0x2014: return "\\(em";
    case 0x2013: return "\\(en";
    case 0x2192: return "\\(->";
    case 0x2194: return "\\(<>";
    case 0x00A0: return "\\ ";
    default: break;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\[u%04X]", code);
    return buf;
}

// The cells of a table row "| a | b |".
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string t(source::trim(row));
    if (t.size() < 2 || t.front() != '|' || t.back() != '|') return out;
    t = t.substr(1, t.size() - 2);
    std::string cell;
    bool code = false;
    for (char c : t) {
        if (c == '`') code = !code;
        if (c == '|' && !code) {
            out.emplace_back(source::trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    out.emplace_back(source::trim(cell));
    return out;
}

bool isTableRow(const std::string& line) { return source::trim(line).rfind('|', 0) == 0; }
bool isRule(const std::string& line) { return source::trim(line).find_first_not_of("|-: ") == std::string::npos; }

// A line a roff reader would take for a macro or a control is kept as text.
std::string textLine(const std::string& roff) {
    if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) return "\\&" + roff;
    return roff;
}

struct Block {
    enum class Kind { Paragraph, Code, Table } kind;
    std::vector<std::string> lines;
    int line = 0;  // where it starts in the README
};

}  // namespace

std::string inlineText(const std::string& md) {
    std::string out;
    bool bold = false, italic = false;
    for (std::size_t p = 0; p < md.size();) {
        const char c = md[p];
        if (c == '`') {
            const std::size_t end = md.find('`', p + 1);
            if (end != std::string::npos) {
                std::string code;
                for (std::size_t q = p + 1; q < end;) {
                    if (md[q] == '-') {
                        code += "\\-";
                        ++q;
                    } else {
                        code += roffCharacter(md, q);
                    }
                }
                out += "\\fB" + code + (bold ? "\\fB" : italic ? "\\fI" : "\\fR");
                p = end + 1;
                continue;
            }
        }
        if (c == '*' && p + 1 < md.size() && md[p + 1] == '*') {
            bold = !bold;
            out += bold ? "\\fB" : italic ? "\\fI" : "\\fR";
            p += 2;
            continue;
        }
        if (c == '*') {
            italic = !italic;
            out += italic ? "\\fI" : bold ? "\\fB" : "\\fR";
            ++p;
            continue;
        }
        if (c == '[') {
            // [text](target): the text.
            const std::size_t close = md.find("](", p);
            const std::size_t end = close == std::string::npos ? close : md.find(')', close);
            if (end != std::string::npos) {
                out += inlineText(md.substr(p + 1, close - p - 1));
                p = end + 1;
                continue;
            }
        }
        out += roffCharacter(md, p);
    }
    if (bold || italic) out += "\\fR";
    return out;
}

bool fromReadme(const std::string& readme, const std::string& name, const std::string& version, std::string& page,
                source::Problems& problems) {
    std::istringstream in(readme);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    auto fail = [&](int line, const std::string& why) { return problems.add({name, line}, why); };
    // The first paragraph after the title names the program.
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind("# ", 0) != 0) ++i;
    if (i == lines.size()) return fail(0, "no title line ('# ...')");
    ++i;
    while (i < lines.size() && source::trim(lines[i]).empty()) ++i;
    std::string summary;
    for (; i < lines.size() && !source::trim(lines[i]).empty(); ++i) {
        if (!summary.empty()) summary += ' ';
        summary += source::trim(lines[i]);
    }
    const std::size_t stop = summary.find(". ");
    if (stop != std::string::npos) summary.erase(stop);
    if (!summary.empty() && summary.back() == '.') summary.pop_back();
    if (summary.empty()) return fail(0, "no paragraph after the title");
    if (summary[0] >= 'A' && summary[0] <= 'Z') summary[0] = static_cast<char>(summary[0] - 'A' + 'a');

    std::size_t start = 0;
    while (start < lines.size() && lines[start] != "## Using it") ++start;
    if (start == lines.size()) return fail(0, "no section '## Using it'");
    std::vector<Block> blocks;
    for (std::size_t k = start + 1; k < lines.size() && lines[k].rfind("## ", 0) != 0;) {
        const std::string& l = lines[k];
        if (source::trim(l).empty()) {
            ++k;
            continue;
        }
        Block b{Block::Kind::Paragraph, {}, static_cast<int>(k + 1)};
        if (l.rfind("```", 0) == 0) {
            b.kind = Block::Kind::Code;
            for (++k; k < lines.size() && lines[k].rfind("```", 0) != 0; ++k) b.lines.push_back(lines[k]);
            if (k == lines.size()) return fail(b.line, "code block without its end");
            ++k;
        } else if (isTableRow(l)) {
            b.kind = Block::Kind::Table;
            for (; k < lines.size() && isTableRow(lines[k]); ++k) b.lines.push_back(lines[k]);
        } else {
            for (; k < lines.size() && !source::trim(lines[k]).empty() && !isTableRow(lines[k]) &&
                   lines[k].rfind("```", 0) != 0;
                 ++k)
                b.lines.emplace_back(source::trim(lines[k]));
        }
        blocks.push_back(b);
    }

    const Block* synopsis = nullptr;
    std::vector<const Block*> tables;
    for (const Block& b : blocks) {
        if (b.kind == Block::Kind::Code && synopsis == nullptr) synopsis = &b;
        if (b.kind == Block::Kind::Table) tables.push_back(&b);
    }
    if (synopsis == nullptr) return fail(static_cast<int>(start + 1), "the section has no code block (the synopsis)");
    if (tables.size() < 2) return fail(static_cast<int>(start + 1), "the section needs the option table and the key table");
    for (const Block* t : tables)
        if (t->lines.size() < 3 || !isRule(t->lines[1]))
            return fail(t->line, "a table needs a header row, a rule and at least one row");
    if (cells(tables[0]->lines[0]).size() != 2) return fail(tables[0]->line, "the option table has two columns");
    if (cells(tables[1]->lines[0]).size() != 3) return fail(tables[1]->line, "the key table has three columns");

    std::string out = ".\\\" Made from README.md by quorveline-manpage. Do not edit.\n";
    out += ".TH QUORVELINE 6 \"\" \"quorveline " + version + "\" \"Games\"\n";
    out += ".SH NAME\nquorveline \\- " + inlineText(summary) + "\n";
    out += ".SH SYNOPSIS\n";
    bool first = true;
    for (const std::string& l : synopsis->lines) {
        if (!first) out += ".br\n";
        first = false;
        const std::string t(source::trim(l));
        const std::size_t space = t.find(' ');
        out += ".B " + t.substr(0, space) + "\n";
        if (space != std::string::npos) {
            std::string rest;
            for (char c : t.substr(space + 1)) rest += c == '-' ? "\\-" : std::string(1, c);
            out += textLine(rest) + "\n";
        }
    }
    out += ".SH OPTIONS\n";
    for (std::size_t r = 2; r < tables[0]->lines.size(); ++r) {
        const auto c = cells(tables[0]->lines[r]);
        if (c.size() != 2) return fail(tables[0]->line + static_cast<int>(r), "an option row has two cells");
        out += ".TP\n" + textLine(inlineText(c[0])) + "\n" + textLine(inlineText(c[1])) + "\n";
    }
    // Paragraphs between the option table and the key table are the notes;
    // those after the key table belong to the keys.
    auto paragraph = [&](const Block& b) {
        std::string text;
        for (const std::string& l : b.lines) text += (text.empty() ? "" : " ") + l;
        if (text.rfind("**", 0) == 0) {
            const std::size_t end = text.find("**", 2);
            if (end != std::string::npos) {
                std::string label = text.substr(2, end - 2);
                if (!label.empty() && label.back() == '.') {
                    label.pop_back();
                    text = source::trim(text.substr(end + 2));
                    out += ".SS " + inlineText(label) + "\n";
                }
            }
        }
        out += ".PP\n" + textLine(inlineText(text)) + "\n";
    };
    out += ".SH DESCRIPTION\n";
    bool afterKeys = false;
    for (const Block& b : blocks) {
        if (&b == tables[1]) {
            out += ".SH KEYS\n";
            for (std::size_t r = 2; r < b.lines.size(); ++r) {
                const auto c = cells(b.lines[r]);
                if (c.size() != 3) return fail(b.line + static_cast<int>(r), "a key row has three cells");
                out += ".TP\n" + textLine("\\fI" + inlineText(c[0]) + "\\fR: " + inlineText(c[1])) + "\n" +
                       textLine(inlineText(c[2])) + "\n";
            }
            afterKeys = true;
            continue;
        }
        if (b.kind != Block::Kind::Paragraph) continue;
        if (!afterKeys && b.line < tables[0]->line) continue;
        paragraph(b);
    }
    page = out;
    return true;
}

}  // namespace manpage
