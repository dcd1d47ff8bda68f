#include "tools/artgen/art.h"
namespace artgen {
bool buildSkins(const std::string&, const IndexedImage&, const IndexedImage&, IndexedImage& a, IndexedImage& b, std::string&) {
    for (IndexedImage* s : {&a, &b}) { s->width = 800; s->height = 600; s->pixels.assign(480000, 0); s->palette.assign(768, 0); }
    return true;
}
}
