// The magazine on the desktop, and its command line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/magazine.h"
#include "display/platform.h"
#include "display/sdl_platform.h"
#include "intro/intro.h"

namespace {

// Adjacent literals are joined at compile time, so QV_ISSUE_NUMBER has to expand to a string
// literal. The same text goes to standard output for --help and to standard error after a usage
// error.
constexpr const char* kHelp =
    "Usage: quorveline [OPTION]...\n"
    "The Quorveline Charts, issue " QV_ISSUE_NUMBER ": a charts disk magazine with its intro.\n"
    "\n"
    "  --window      start in an 800 x 600 window instead of full screen; a\n"
    "                window's close button and Alt+F4 end the program\n"
    "  --tune N      start the intro with tune N (1 to 12) instead of a random one\n"
    "  --no-intro    go straight to the reader\n"
    "  --issue DIR   show the issue in the folder DIR (its sources: slots/,\n"
    "                db/releases.txt, fixed.txt, optionally credits.txt) instead\n"
    "                of the built-in one; every problem in it is listed as\n"
    "                FILE:LINE: reason, and the program ends with status 2\n"
    "  --watch       with --issue: read the folder again whenever a source in it\n"
    "                is saved and show it at once, on the same page; errors are\n"
    "                listed in a box over the page (and on stderr) until fixed\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Alt+Enter switches between full screen and a window at any time.\n"
    "Intro: F1 to F12 pick a tune; Escape or a click leaves it.\n"
    "Reader: Escape or QUIT ends the program; F1 and F2 switch the skin.\n";

// The format must hold exactly one %s, which takes what; a message with nothing to insert still
// ends in %s and passes "". The result is the exit status for main to return.
int usageError(const char* format, const char* what) {
    std::fprintf(stderr, "quorveline: ");
    std::fprintf(stderr, format, what);
    std::fprintf(stderr, "\n%s", kHelp);
    return 2;
}

// 1..12, or 0 when text is not such a number.
int tuneNumber(const char* text) {
    // The first-digit test rejects the sign or blanks strtol would accept, and the length limit
    // rules out overflow: "07" gives 7, while "+5", "13" and "100" give 0. For "1x" strtol stops
    // at the x, so the end check below gives 0.
    if (text == nullptr || text[0] < '0' || text[0] > '9' || std::strlen(text) > 2) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return (*end == '\0' && n >= 1 && n <= 12) ? static_cast<int>(n) : 0;
}

// Status 0 when what was printed on standard output landed, 1 with the
// system's reason when it did not (a full disk, a closed pipe).
int printed() {
    // Cleared so that a stale value is not reported as the reason; if the flush sets none, EIO
    // stands in. ferror also catches a write that failed before this flush.
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    std::fprintf(stderr, "quorveline: standard output: cannot write (%s)\n", std::strerror(errno != 0 ? errno : EIO));
    return 1;
}

}  // namespace

// Arguments are handled from left to right, and the first bad one, --help or --version ends the
// program before a platform exists.
int main(int argc, char** argv) {
    display::SdlOptions display;
    app::RunOptions run;
    int tune = 0;
    const char* issueDir = nullptr;
    bool watch = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kHelp, stdout);
            return printed();
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("quorveline %s\n", QUORVELINE_VERSION);
            return printed();
        }
        if (std::strcmp(arg, "--window") == 0) {
            display.windowed = true;
        } else if (std::strcmp(arg, "--no-intro") == 0) {
            run.intro = false;
        } else if (std::strcmp(arg, "--tune") == 0 || std::strncmp(arg, "--tune=", 7) == 0) {
            // "--tune" has six characters, so arg[6] is either '=' or the terminating zero. The
            // separate form consumes the next argument whatever it looks like: "--tune --window"
            // is refused as a bad number.
            const char* value = arg[6] == '=' ? arg + 7 : (i + 1 < argc ? argv[++i] : nullptr);
            tune = tuneNumber(value);
            if (tune == 0)
                return usageError(value == nullptr ? "--tune needs a number from 1 to 12%s"
                                                   : "--tune needs a number from 1 to 12, not '%s'",
                                  value == nullptr ? "" : value);
        } else if (std::strcmp(arg, "--issue") == 0 || std::strncmp(arg, "--issue=", 8) == 0) {
            // "--issue=" yields an empty string and a trailing "--issue" a null pointer; both are
            // refused below.
            issueDir = arg[7] == '=' ? arg + 8 : (i + 1 < argc ? argv[++i] : nullptr);
            if (issueDir == nullptr || issueDir[0] == '\0') return usageError("--issue needs a folder%s", "");
        } else if (std::strcmp(arg, "--watch") == 0) {
            watch = true;
        } else if (arg[0] == '-') {
            return usageError("unknown option '%s'", arg);
        } else {
            return usageError("unexpected argument '%s'", arg);
        }
    }

    // Tested only after the loop, so --watch may come before --issue.
    if (watch && issueDir == nullptr) return usageError("--watch needs --issue DIR%s", "");
    // Installed before the issue is opened, because the preview asks the platform to watch the
    // folder.
    display::SdlPlatform sdl(display);
    display::setPlatform(&sdl);
    // The issue folder is read before anything opens: a broken one ends the
    // run with its problems; the preview shows them instead and waits.
    if (issueDir != nullptr) {
        const int status = app::openIssueFolder("quorveline", issueDir, watch);
        if (status != 0) return status;
    }
    // Still 0 when no --tune was given, since an explicit 0 is refused above.
    intro::chooseFirstTune(tune);
    const int status = app::runMagazine(run);
    // The reason is fetched before shutdown is called on the platform.
    if (status == -1) std::fprintf(stderr, "quorveline: cannot open the display: %s\n", sdl.windowError());
    sdl.shutdown();
    return status == -1 ? 255 : status;
}
