// The message box a platform draws over the last presented frame: a caption
// bar, the text in lines, an OK button, in the reader's 9 x 12 font. It is
// laid out once for its text and drawn into a picture of its own, so the
// frame the program drew stays as it was; the platform shows the picture on
// top and asks where OK is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace display {

struct BoxRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class DrawnMessageBox {
public:
    // Lays out caption and text centred on a frame of frameW x frameH:
    // the text broken into lines at spaces (a word too long for a line is
    // cut), at most kMaxLines of them; bytes the font lacks show as '?'.
    void layOut(const char* caption, const char* text, int frameW, int frameH);

    const BoxRect& box() const { return box_; }  // in frame pixels
    const BoxRect& ok() const { return ok_; }    // the OK button, in frame pixels
    const std::vector<std::string>& lines() const { return lines_; }

    // The box's own picture, box().w x box().h words 0x00RRGGBB, OK lit
    // when `hot` (the pointer over it, or pressed on it).
    void draw(std::uint32_t* pixels, bool hot) const;

    static constexpr int kMaxLines = 8;
    static constexpr int kMaxLineCharacters = 56;

private:
    std::string caption_;
    std::vector<std::string> lines_;
    BoxRect box_, ok_;
};

}  // namespace display
