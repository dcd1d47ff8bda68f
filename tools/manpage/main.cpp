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
    std::string readme, page;
    source::Problems problems;
    if (!source::readText(argv[1], readme, problems) || !manpage::fromReadme(readme, argv[1], argv[2], page, problems) ||
        !source::writeFile(argv[3], page, problems)) {
        source::report("quorveline-manpage", problems);
        return 1;
    }
    return 0;
}
