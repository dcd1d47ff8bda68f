// The article loader: decodes one slot of the content tables into the
// viewer grids. Every load rewrites lines 0..4999, so whatever a longer
// article left behind is cleared from the table's empty cells.
#include <array>
#include <cstring>

#include "issue/colour_code.h"
#include "issue/viewer.h"

namespace issue {

ViewerState viewer;

namespace {

constexpr int kScanLines = 5000;  // lines 0..4999; row 5000 is never written
constexpr int kColumns = 80;

// Colour code byte -> index.
constexpr std::array<std::uint8_t, 256> makeColourTable() {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c) t[c] = static_cast<std::uint8_t>(colourIndex(static_cast<char>(c)));
    return t;
}

// Face byte -> number: a digit gives its value, anything else 0.
constexpr std::array<std::uint8_t, 256> makeFaceTable() {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = '0'; c <= '9'; ++c) t[c] = static_cast<std::uint8_t>(c - '0');
    return t;
}

constexpr auto kColourOf = makeColourTable();
constexpr auto kFaceOf = makeFaceTable();

void decodeColours(std::string_view codes, std::uint8_t* row) {
    row[0] = 1;
    const std::size_t n = codes.size() < kColumns ? codes.size() : kColumns;
    for (std::size_t j = 0; j < n; ++j) row[j + 1] = kColourOf[static_cast<unsigned char>(codes[j])];
    if (n < kColumns) std::memset(row + 1 + n, 1, kColumns - n);
}

void decodeFaces(std::string_view digits, std::uint8_t* row) {
    row[0] = 0;
    const std::size_t n = digits.size() < kColumns ? digits.size() : kColumns;
    for (std::size_t j = 0; j < n; ++j) row[j + 1] = kFaceOf[static_cast<unsigned char>(digits[j])];
    if (n < kColumns) std::memset(row + 1 + n, 0, kColumns - n);
}

}  // namespace

void loadArticle(int slot) {
    if (slot < 1 || slot > kMaxSlot) return;  // not an article: nothing to load
    viewer.lineCount = kScanLines - 1;
    // Consecutive lines usually share their code strings (they point at the
    // same pooled bytes), so a decoded row is copied instead of decoded again.
    const char* lastColours = nullptr;
    std::size_t lastColoursSize = 0;
    int lastColourRow = -1;
    const char* lastFaces = nullptr;
    std::size_t lastFacesSize = 0;
    int lastFaceRow = -1;
    for (int line = 0; line < kScanLines; ++line) {
        const std::string_view text = content.articleText[line][slot];
        if (text.size() >= 5 && std::memcmp(text.data(), "<END>", 5) == 0) {
            viewer.lineCount = line;
            continue;
        }
        std::uint8_t* glyphs = viewer.glyphGrid[line];
        const std::size_t n = text.size() < kColumns ? text.size() : kColumns;
        glyphs[0] = 0;
        if (n > 0) std::memcpy(glyphs + 1, text.data(), n);
        if (n < kColumns) std::memset(glyphs + 1 + n, 0, kColumns - n);

        const std::string_view colours = content.articleColours[line][slot];
        if (lastColourRow >= 0 && colours.data() == lastColours && colours.size() == lastColoursSize)
            std::memcpy(viewer.colourGrid[line], viewer.colourGrid[lastColourRow], kColumns + 1);
        else
            decodeColours(colours, viewer.colourGrid[line]);
        lastColours = colours.data(), lastColoursSize = colours.size(), lastColourRow = line;

        const std::string_view faces = content.articleFaces[line][slot];
        if (lastFaceRow >= 0 && faces.data() == lastFaces && faces.size() == lastFacesSize)
            std::memcpy(viewer.faceGrid[line], viewer.faceGrid[lastFaceRow], kColumns + 1);
        else
            decodeFaces(faces, viewer.faceGrid[line]);
        lastFaces = faces.data(), lastFacesSize = faces.size(), lastFaceRow = line;

        viewer.bandList[line] = content.articleBands[line][slot];
    }
    viewer.topLine = 0;
    viewer.lineOffset = 0;
    viewer.slot = slot;
}

void setTopLine(int line) { viewer.topLine = line; }
void setLineOffset(int pixels) { viewer.lineOffset = pixels; }

}  // namespace issue
