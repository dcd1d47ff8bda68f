// quorveline-capture: the whole magazine on the headless platform.
//
//   quorveline-capture --script FILE [--frame-ms N] [--audio OUT.wav]
//                      [--max-frames N] [--no-display] [--no-audio] [--no-intro]
//                      [--report] [--issue DIR [--watch]]
//
// --issue DIR shows the issue folder DIR instead of the compiled-in issue,
// as the program's option does (its problems listed, status 2); with
// --watch, as the program's preview: the folder is read again after each
// change (seen at frame boundaries on the virtual clock, or made by the
// script's "reload"), a broken one shown as the box over the page.
// --no-intro goes straight to the reader, as the program's option does.
// --report prints, at the end, the wall time from process start to the first
// presented frame and the peak resident memory of the run.
//
// Runs start to exit with the script's input, writes the frames the script
// asks for as PNG and, with --audio, every sample the program's audio
// outputs would have played, as 44100 Hz 16-bit mono WAV: each device from
// its resume to its close (and its fade-out), nothing it had pulled ahead.
// The exit status is
// the program's (255 when the display cannot be opened); 124 when the run
// passes --max-frames, 2 on a usage or script error.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "app/magazine.h"
#include "display/headless.h"
#include "display/script.h"
#include "tools/png/png_writer.h"
#include "tools/source/source.h"


namespace {

// Seconds since this process started, from the kernel's record of its start.
double secondsSinceProcessStart() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[4096];
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    // Field 22 is the start time in clock ticks since boot; fields count from
    // the state after the command name.
    unsigned long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q; ++q)
        if (*q == ' ' && ++field == 22) {
            start = std::strtoull(q + 1, nullptr, 10);
            break;
        }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(start) / ticks;
}

// One presented frame lasts at most this long on the virtual clock, and a
// run presents at most this many frames.
constexpr double kMaxFrameMs = 1000.0;
constexpr long long kMaxFrames = 100000000;

int usage() {
    std::fprintf(stderr,
                 "usage: quorveline-capture --script FILE [--frame-ms N] [--audio OUT.wav]\n"
                 "                          [--max-frames N] [--no-display] [--no-audio] [--no-intro]\n"
                 "                          [--report] [--issue DIR [--watch]]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath, audioPath, issueDir;
    double frameMs = 1000.0 / 60.0;
    int maxFrames = 1000000;
    bool noDisplay = false, noAudio = false, report = false, watch = false;
    app::RunOptions run;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--script") {
            const char* v = next();
            if (!v) return usage();
            scriptPath = v;
        } else if (a == "--frame-ms") {
            const char* v = next();
            if (!v) return usage();
            if (!source::parseReal(v, 0.0, kMaxFrameMs, frameMs) || !(frameMs > 0)) {
                std::fprintf(stderr, "--frame-ms '%s' is not a number above 0 and at most %g\n", v, kMaxFrameMs);
                return usage();
            }
        } else if (a == "--audio") {
            const char* v = next();
            if (!v) return usage();
            audioPath = v;
        } else if (a == "--max-frames") {
            const char* v = next();
            if (!v) return usage();
            long long n = 0;
            if (!source::parseInt(v, 1, kMaxFrames, n)) {
                std::fprintf(stderr, "--max-frames '%s' is not a whole number 1..%lld\n", v, kMaxFrames);
                return usage();
            }
            maxFrames = static_cast<int>(n);
        } else if (a == "--no-display") {
            noDisplay = true;
        } else if (a == "--no-audio") {
            noAudio = true;
        } else if (a == "--no-intro") {
            run.intro = false;
        } else if (a == "--issue") {
            const char* v = next();
            if (!v || !*v) return usage();
            issueDir = v;
        } else if (a == "--watch") {
            watch = true;
        } else if (a == "--report") {
            report = true;
        } else {
            return usage();
        }
    }
    if (scriptPath.empty() || (watch && issueDir.empty())) return usage();
    if (!audioPath.empty() && static_cast<double>(maxFrames) * frameMs / 1000.0 * display::kSampleRate > static_cast<double>(kMaxWavSamples)) {
        std::fprintf(stderr, "--audio: %d frames of %g ms could pass the 4 GiB a WAV file holds; lower --max-frames\n",
                     maxFrames, frameMs);
        return 2;
    }
    std::string text;
    source::Problems problems;
    if (!source::readText(scriptPath, text, problems)) {
        source::report("quorveline-capture", problems);
        return 2;
    }

    if (!issueDir.empty() && !watch) {
        const int status = app::startWithIssueFolder("quorveline-capture", issueDir);
        if (status != 0) return status;
    }

    display::HeadlessPlatform headless(frameMs / 1000.0);
    display::InputScript script;
    std::string error;
    if (!display::parseInputScript(text, headless, script, error)) {
        std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), source::printable(error).c_str());
        return 2;
    }
    headless.frameLimit = maxFrames;
    headless.displayAvailable = !noDisplay;
    headless.audioAvailable = !noAudio;
    headless.captureAudio = !audioPath.empty();

    // The recording goes to its file as the run goes; the header's sizes are
    // put in at the end (a pipe or a device gets the largest sizes instead).
    source::OutputFile audio;
    std::uint64_t audioSamples = 0;
    if (!audioPath.empty()) {
        if (!audio.open(audioPath, problems)) {
            source::report("quorveline-capture", problems);
            return 2;
        }
        const std::vector<std::uint8_t> header = wavHeaderMono16(display::kSampleRate, audio.seekable() ? 0 : kMaxWavSamples);
        audio.write(header.data(), header.size());
        headless.audioSink = [&](const std::int16_t* samples, std::size_t count) {
            audioSamples += count;
            writeWavSamples(audio, samples, count);  // a failed write is reported at the commit
        };
    }

    std::multimap<int, std::string> captures;
    for (const auto& c : script.captures) captures.emplace(c.frame, c.file);
    bool writeFailed = false;
    double firstFrameSeconds = -1;
    headless.onFrame = [&](int frame, const std::uint32_t* pixels) {
        if (frame == 1) firstFrameSeconds = secondsSinceProcessStart();
        auto range = captures.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it)
            if (!writePngXrgb(it->second, 800, 600, pixels, problems)) writeFailed = true;
    };
    auto finish = [&](int status) {
        for (const auto& m : headless.messages()) std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        if (!audioPath.empty()) {
            headless.finishAudio();
            if (audio.seekable()) {
                const std::vector<std::uint8_t> header = wavHeaderMono16(display::kSampleRate, audioSamples);
                audio.writeAt(0, header.data(), header.size());
            }
            if (audioSamples > kMaxWavSamples) {
                problems.add({audioPath}, "cannot write (the recording passed the 4 GiB a WAV file holds)");
                audio.discard();
                writeFailed = true;
            } else if (!audio.commit(problems)) {
                writeFailed = true;
            }
        }
        source::report("quorveline-capture", problems);
        if (writeFailed && status == 0) status = 2;
        if (report) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("first frame %.1f ms after process start; peak resident memory %.1f MB\n",
                        firstFrameSeconds * 1000.0, static_cast<double>(usage.ru_maxrss) / 1024.0);
        }
        if (!source::standardOutputWritten() && status == 0) status = 1;
        std::_Exit(status);
    };
    display::setPlatform(&headless);
    if (watch) app::startPreview("quorveline-capture", issueDir);
    const int status = app::runMagazine(run);
    if (headless.frameLimitReached()) {
        std::fprintf(stderr, "stopped after %d frames without an exit\n", maxFrames);
        finish(124);
    }
    finish(status == -1 ? 255 : status);
}
