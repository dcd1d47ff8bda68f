/*
 * Turns a caption and a message into wrapped lines and two rectangles, then paints them with a
 * small software rasteriser. layOut must run before draw, which reads the caption, lines and
 * rectangles it stored and changes none of them, so one layout can be drawn repeatedly with the
 * button lit or not. Layout works in frame coordinates, while painting starts at the box's own top
 * left corner with the box width as row stride. Glyphs are blended over what is already there, so
 * each background is filled before its text.
 */
#include "display/message_box.h"

#include <algorithm>
#include <cstring>

#include "assets/assets.h"

namespace display {

namespace {

constexpr int kPad = 12;           // inside the border, around the text
constexpr int kBorder = 2;
constexpr int kCaptionHeight = 20;
constexpr int kLineHeight = 14;
constexpr int kOkWidth = 72, kOkHeight = 22;
constexpr int kMinTextWidth = 200;

constexpr std::uint32_t kFace = 0x1C2030, kEdge = 0xB8BCC8, kCaptionBar = 0x34406C, kCaptionText = 0xFFFFFF,
                        kText = 0xE4E6EC, kButton = 0x3A3F52, kButtonHot = 0x56607E, kButtonEdge = 0xB8BCC8;

// Takes an unsigned byte so that codes above 127 compare as positive; control codes and 255 become
// '?'.
char shown(unsigned char c) { return c >= 33 && c <= 254 ? static_cast<char>(c) : c == ' ' ? ' ' : '?'; }

// The text broken into lines at spaces, as many words to a line as fit.
std::vector<std::string> breakLines(const char* text) {
    std::vector<std::string> lines;
    std::string line, word;
    // Moves the pending word into the current line, looping because a long word may need several
    // lines. With a word waiting, a line too full for it is stored first and the word is tried
    // again on an empty one.
    auto flushWord = [&]() {
        while (!word.empty()) {
            const std::size_t room = DrawnMessageBox::kMaxLineCharacters - (line.empty() ? 0 : line.size() + 1);
            if (word.size() <= room) {
                if (!line.empty()) line += ' ';
                line += word;
                word.clear();
            } else if (line.empty()) {
                // A word of 60 characters stores its first 56 as a full line; the other 4 go round
                // again and begin the next line.
                line = word.substr(0, DrawnMessageBox::kMaxLineCharacters);
                word.erase(0, DrawnMessageBox::kMaxLineCharacters);
                lines.push_back(line);
                line.clear();
            } else {
                lines.push_back(line);
                line.clear();
            }
        }
    };
    // A null text is read as an empty one.
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '\n') {
            // The word before the break still belongs to this line, so it is placed first. Two
            // breaks in a row keep a blank line.
            flushWord();
            lines.push_back(line);
            line.clear();
        } else if (*p == ' ' || *p == '\t') {
            // With no word pending this does nothing, so runs of spaces and tabs collapse to one
            // space.
            flushWord();
        } else {
            word += shown(static_cast<unsigned char>(*p));
        }
    }
    flushWord();
    // Empty text still yields one blank line, while a final line break adds none.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    if (lines.size() > DrawnMessageBox::kMaxLines) {
        lines.resize(DrawnMessageBox::kMaxLines);
        std::string& last = lines.back();
        // Keeps at most 53 characters so that the dots marking the lost text fit within 56.
        last = last.substr(0, DrawnMessageBox::kMaxLineCharacters - 3) + "...";
    }
    return lines;
}

// Nothing is clipped here: the rectangle must lie inside the picture. The stride counts pixels,
// not bytes.
void fill(std::uint32_t* pixels, int stride, const BoxRect& r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y) std::fill(pixels + y * stride + r.x, pixels + y * stride + r.x + r.w, colour);
}

void frame(std::uint32_t* pixels, int stride, const BoxRect& r, int thickness, std::uint32_t colour) {
    fill(pixels, stride, {r.x, r.y, r.w, thickness}, colour);
    fill(pixels, stride, {r.x, r.y + r.h - thickness, r.w, thickness}, colour);
    fill(pixels, stride, {r.x, r.y, thickness, r.h}, colour);
    fill(pixels, stride, {r.x + r.w - thickness, r.y, thickness, r.h}, colour);
}

// Blends each colour channel separately, from under at coverage 0 to over at 255. The difference
// is signed, so darkening works too: 28 towards 228 at 128 gives 28 + 200 * 128 / 255 = 128.
std::uint32_t mix(std::uint32_t under, std::uint32_t over, int coverage) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((under >> shift) & 0xFF), b = static_cast<int>((over >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(a + (b - a) * coverage / 255) << shift;
    }
    return out;
}

// One line of text from x, y (its top) in the thin face, or the bold one.
void text(std::uint32_t* pixels, int stride, int height, const std::string& line, int x, int y, int face,
          std::uint32_t colour) {
    for (const char ch : line) {
        const int code = static_cast<unsigned char>(ch);
        // Spaces draw nothing but still advance x below.
        if (code > 32) {
            // Clips at the bottom and right edges only, so x and y must not be negative.
            for (int r = 0; r < kFontGlyphHeight && y + r < height; ++r)
                for (int c = 0; c < kFontGlyphWidth && x + c < stride; ++c) {
                    const int index = fontSheet[(fontGlyphY(face) + r) * kFontSheetWidth + fontGlyphX(code) + c];
                    // Index 0 is the glyph's background and leaves the picture untouched.
                    if (index == 0) continue;
                    const int coverage = fontPalette[3 * index + 1];  // the shade's grey level
                    std::uint32_t& p = pixels[(y + r) * stride + x + c];
                    p = mix(p, colour, coverage);
                }
        }
        x += kFontGlyphWidth;
    }
}

int textWidth(const std::string& s) { return static_cast<int>(s.size()) * kFontGlyphWidth; }

}  // namespace

void DrawnMessageBox::layOut(const char* caption, const char* text, int frameW, int frameH) {
    caption_.clear();
    for (const char* p = caption != nullptr ? caption : ""; *p != '\0' && caption_.size() < kMaxLineCharacters; ++p)
        caption_ += shown(static_cast<unsigned char>(*p));
    lines_ = breakLines(text);
    int inner = std::max(kMinTextWidth, textWidth(caption_));
    for (const std::string& l : lines_) inner = std::max(inner, textWidth(l));
    const int lineCount = static_cast<int>(lines_.size());
    // Capped at the frame, so the picture is never larger than it. One short line gives 200 + 28 =
    // 228 wide and 82 + 14 = 96 high, which on a 640 x 480 frame puts the box at 206, 192 and OK
    // at 284, 252.
    box_.w = std::min(inner + 2 * (kPad + kBorder), frameW);
    box_.h = std::min(kCaptionHeight + kPad + lineCount * kLineHeight + kPad + kOkHeight + kPad + 2 * kBorder, frameH);
    box_.x = (frameW - box_.w) / 2;
    box_.y = (frameH - box_.h) / 2;
    ok_ = {box_.x + (box_.w - kOkWidth) / 2, box_.y + box_.h - kBorder - kPad - kOkHeight, kOkWidth, kOkHeight};
}

void DrawnMessageBox::draw(std::uint32_t* pixels, bool hot) const {
    const int w = box_.w, h = box_.h;
    fill(pixels, w, {0, 0, w, h}, kFace);
    frame(pixels, w, {0, 0, w, h}, kBorder, kEdge);
    const BoxRect bar{kBorder, kBorder, w - 2 * kBorder, kCaptionHeight};
    fill(pixels, w, bar, kCaptionBar);
    text(pixels, w, h, caption_, kBorder + kPad / 2, kBorder + (kCaptionHeight - kFontGlyphHeight) / 2, 1,
         kCaptionText);
    int y = kBorder + kCaptionHeight + kPad;
    for (const std::string& l : lines_) {
        text(pixels, w, h, l, kBorder + kPad, y, 2, kText);
        y += kLineHeight;
    }
    // Moves the button from frame to picture coordinates; in the example above, 284, 252 becomes
    // 78, 60.
    const BoxRect ok{ok_.x - box_.x, ok_.y - box_.y, ok_.w, ok_.h};
    fill(pixels, w, ok, hot ? kButtonHot : kButton);
    frame(pixels, w, ok, 1, kButtonEdge);
    text(pixels, w, h, "OK", ok.x + (ok.w - textWidth("OK")) / 2, ok.y + (ok.h - kFontGlyphHeight) / 2, 1, kText);
}

}  // namespace display
