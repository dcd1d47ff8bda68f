// quorveline-manpage README.md VERSION OUT.6
// Writes the manual page quorveline(6) made from the README (manpage.h).
#include <cstdio>

#include "tools/manpage/manpage.h"
#include "tools/source/source.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quorveline-manpage README.md VERSION OUT.6\n");
        return 2;
    }
    std::string readme, page, error;
    if (!source::readFile(argv[1], source::kMaxSourceBytes, readme, error) ||
        !manpage::fromReadme(readme, argv[1], argv[2], page, error) || !source::writeFile(argv[3], page, error)) {
        std::fprintf(stderr, "quorveline-manpage: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
