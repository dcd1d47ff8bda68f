/*
 * Runs a program without a screen or sound card, on a virtual clock and a script of input.
 * advance() moves the clock now_, called by presentFrame() for each frame and by sleepMs(), and
 * every step pulls and records the audio that falls due. The resumed devices are mixed into
 * audio_, whose first element is timeline sample audioBase_; with a sink set, finished stretches
 * are handed over and cut off, and finishAudio() delivers the rest. Once the frame limit is
 * passed, limitReached_ stops frames and recording for good.
 */
#include "display/headless.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace display {

namespace {
constexpr int kTimelineRate = kSampleRate;

// A running total that stops at the ends of the int range.
int addSaturated(int total, int step) {
    // The sum is formed in 64 bits, so it cannot overflow before it is clamped: 2147483647 plus 1
    // stays 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(total) + step,
                                                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}

HeadlessPlatform::HeadlessPlatform(double frameSeconds) : frameSeconds_(frameSeconds) {}

// The search begins at nextEvent_, so an event for a frame already past is not lost: it goes in
// front of the pending later ones and is applied at the next applyUpTo().
void HeadlessPlatform::at(int frame, const InputEvent& event) {
    // Stable insertion: events of one frame keep the order they were given in.
    auto pos = std::upper_bound(script_.begin() + static_cast<std::ptrdiff_t>(nextEvent_), script_.end(), frame,
                                [](int f, const std::pair<int, InputEvent>& e) { return f < e.first; });
    script_.insert(pos, {frame, event});
}

void HeadlessPlatform::apply(const InputEvent& e) {
    switch (e.type) {
    case InputEvent::Type::KeyDown: keys_.keyDown(e.key); break;
    case InputEvent::Type::KeyUp: keys_.keyUp(e.key); break;
    case InputEvent::Type::Move:
        // As a window message carries them: 16 unsigned bits each.
        pointerX_ = e.x & 0xFFFF;
        pointerY_ = e.y & 0xFFFF;
        break;
    // A press takes its position from the last Move, so a script must move the pointer first.
    case InputEvent::Type::ButtonDown: button_.buttonDown(pointerX_, pointerY_); break;
    case InputEvent::Type::ButtonUp: button_.buttonUp(); break;
    case InputEvent::Type::Wheel: wheel_ = addSaturated(wheel_, e.notches); break;
    case InputEvent::Type::Swipe: swipe_ = addSaturated(swipe_, e.notches); break;
    // Stamped with the virtual clock, so it settles like a change on disk, as that clock moves on.
    case InputEvent::Type::Reload: watch_.markChanged(now_); break;
    }
}

void HeadlessPlatform::applyUpTo(int frame) {
    while (nextEvent_ < script_.size() && script_[nextEvent_].first <= frame) apply(script_[nextEvent_++].second);
    // Input scheduled frame by frame over a long run: drop what has been
    // applied, now and then, so the script does not grow without end.
    if (nextEvent_ >= 4096 && nextEvent_ * 2 >= script_.size()) {
        // Waiting until at least half the script is applied means an erase never shifts more
        // events than it drops: with 4096 of 10000 applied nothing happens, with 5000 the first
        // half goes.
        script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(nextEvent_));
        nextEvent_ = 0;
    }
}

std::int64_t HeadlessPlatform::timelineSample() const {
    // now_ is a sum of rounded steps and may end a hair below a whole sample; the small addition
    // makes 799.9999999999 count as 800.
    return static_cast<std::int64_t>(std::floor(now_ * kTimelineRate + 1e-9));
}

// Asks the device for its next block, as a real device does when playback
// reaches the end of the previous one.
void HeadlessPlatform::pull(Device& d) {
    const int n = d.request.bufferSamples;
    d.chunk.assign(static_cast<std::size_t>(n), 0);
    d.request.callback(d.request.user, d.chunk.data(), n);
    d.delivered += n;
}

// Mixes the device's samples up to timeline sample upTo (exclusive) into the
// recording. Only the last block pulled can still hold unrecorded samples.
void HeadlessPlatform::record(Device& d, std::int64_t upTo) {
    // With startSample 1000, one block of 512 delivered and 300 recorded, chunkStart is 1000; for
    // upTo 1400 the samples 1300 to 1399 are added and recorded becomes 400.
    const std::int64_t chunkStart = d.startSample + d.delivered - static_cast<std::int64_t>(d.chunk.size());
    const std::int64_t from = std::max(d.startSample + d.recorded, chunkStart);
    const std::int64_t to = std::min(upTo, d.startSample + d.delivered);
    if (to <= from) return;
    if (captureAudio) {
        const std::size_t end = static_cast<std::size_t>(to - audioBase_);
        if (audio_.size() < end) audio_.resize(end, 0);
        for (std::int64_t t = from; t < to; ++t)
            audio_[static_cast<std::size_t>(t - audioBase_)] += d.chunk[static_cast<std::size_t>(t - chunkStart)];
    }
    // Advances even when nothing is captured, since closeAudio() takes its fade from this
    // position.
    d.recorded = to - d.startSample;
}

void HeadlessPlatform::pumpAudio() {
    if (limitReached_) return;
    const std::int64_t nowSample = timelineSample();
    for (Device& d : devices_) {
        if (!d.resumed || d.request.callback == nullptr || d.request.bufferSamples <= 0) continue;
        record(d, nowSample);
        // A block is due as soon as its first sample is, hence "<=": a device resumed now gets its
        // first block at once. With blocks of 512 from sample 0, time 1100 leaves 1536 delivered.
        while (d.startSample + d.delivered <= nowSample) {
            pull(d);
            record(d, nowSample);
        }
    }
}

void HeadlessPlatform::advance(double seconds) {
    now_ += seconds;
    pumpAudio();
    // What lies before the present sample no device can change any more.
    if (captureAudio && audioSink && !limitReached_) {
        // audio_ can end before the present when no device plays, or after it when a fade tail was
        // mixed ahead; the tail stays, as other devices may still add to it.
        const std::int64_t final = std::min<std::int64_t>(timelineSample() - audioBase_,
                                                          static_cast<std::int64_t>(audio_.size()));
        if (final >= kTimelineRate) handOver(static_cast<std::size_t>(final));
    }
}

void HeadlessPlatform::handOver(std::size_t count) {
    std::vector<std::int16_t> block(count);
    for (std::size_t i = 0; i < count; ++i)
        block[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(audio_[i], -32768, 32767));
    audio_.erase(audio_.begin(), audio_.begin() + static_cast<std::ptrdiff_t>(count));
    // Moves together with the erase, so that index 0 of audio_ still matches audioBase_.
    audioBase_ += static_cast<std::int64_t>(count);
    audioSink(block.data(), block.size());
}

// Belongs at the very end: it also hands over fade tails beyond the present, and nothing may be
// recorded before the new audioBase_. It works after the frame limit too, when advance() no longer
// hands anything over.
void HeadlessPlatform::finishAudio() {
    if (captureAudio && audioSink && !audio_.empty()) handOver(audio_.size());
}

void HeadlessPlatform::sleepMs(int ms) {
    if (ms < 1) return;
    advance(ms / 1000.0);
}

bool HeadlessPlatform::openWindow(const char*, int width, int height) {
    if (!displayAvailable) return false;
    width_ = width;
    height_ = height;
    open_ = true;
    applyUpTo(0);
    return true;
}

bool HeadlessPlatform::presentFrame(const std::uint32_t* frame) {
    if (limitReached_) return false;
    // With frameLimit 3, three calls succeed and the fourth ends the run; later calls return
    // above, so onFrameLimit runs once.
    if (frames_ + 1 > frameLimit) {
        // The run ends here: no frame after the limit is shown and no
        // sample after this moment is recorded, whatever the program does
        // on its way out.
        limitReached_ = true;
        if (onFrameLimit) onFrameLimit();
        return false;
    }
    ++frames_;
    button_.newFrame();
    // Input of frame n is in place before onFrame sees frame n and before the clock moves on.
    applyUpTo(frames_);
    if (onFrame && open_) onFrame(frames_, frame);
    advance(frameSeconds_);
    return true;
}

void HeadlessPlatform::closeWindow() { open_ = false; }

int HeadlessPlatform::openAudio(const AudioRequest& request, char* errorText, std::size_t errorCapacity) {
    if (errorText != nullptr && errorCapacity > 0) errorText[0] = '\0';
    if (!audioAvailable) {
        if (errorText != nullptr && errorCapacity > 0) {
            std::strncpy(errorText, audioError.c_str(), errorCapacity - 1);
            // strncpy writes no terminator when the text fills the space.
            errorText[errorCapacity - 1] = '\0';
        }
        return 0;
    }
    Device d;
    d.handle = nextHandle_++;
    d.request = request;
    devices_.push_back(d);
    return d.handle;
}

HeadlessPlatform::Device* HeadlessPlatform::find(int handle) {
    for (Device& d : devices_)
        if (d.handle == handle) return &d;
    return nullptr;
}

void HeadlessPlatform::resumeAudio(int handle) {
    Device* d = find(handle);
    if (d == nullptr || d->resumed) return;
    d->resumed = true;
    // Playback positions count from here, so a second resume must not move it.
    d->startSample = timelineSample();
    pumpAudio();
}

void HeadlessPlatform::closeAudio(int handle) {
    Device* d = find(handle);
    if (d == nullptr) return;
    if (d->resumed && d->request.callback != nullptr && d->request.bufferSamples > 0 && !limitReached_) {
        const std::int64_t nowSample = timelineSample();
        record(*d, nowSample);
        // What the device would have played next fades out; nothing after it.
        const int fade = std::max(0, d->request.fadeOutSamples);
        if (fade > 0) {
            std::vector<std::int16_t> tail;
            tail.reserve(static_cast<std::size_t>(fade));
            std::int64_t t = d->startSample + d->recorded;
            while (static_cast<int>(tail.size()) < fade) {
                // The tail may outlast the current block: with 100 samples left and a fade of 256,
                // a new block supplies the other 156. This happens without capture too, so the
                // callback is asked for the same blocks either way.
                if (t >= d->startSample + d->delivered) pull(*d);
                const std::int64_t chunkStart =
                    d->startSample + d->delivered - static_cast<std::int64_t>(d->chunk.size());
                tail.push_back(d->chunk[static_cast<std::size_t>(t - chunkStart)]);
                ++t;
            }
            applyFadeOut(tail.data(), fade);
            if (captureAudio) {
                const std::size_t at = static_cast<std::size_t>(d->startSample + d->recorded - audioBase_);
                if (audio_.size() < at + tail.size()) audio_.resize(at + tail.size(), 0);
                for (std::size_t i = 0; i < tail.size(); ++i) audio_[at + i] += tail[i];
            }
        }
    }
    // Comes last, because d points into devices_.
    std::erase_if(devices_, [&](const Device& x) { return x.handle == handle; });
}

std::int64_t HeadlessPlatform::audioPlayedSamples(int handle) {
    Device* d = find(handle);
    if (d == nullptr || !d->resumed) return 0;
    // Never more than was delivered, even when the clock runs on after the limit while no blocks
    // are pulled.
    return std::clamp<std::int64_t>(timelineSample() - d->startSample, 0, d->delivered);
}

void HeadlessPlatform::messageBox(const char* caption, const char* text) {
    messages_.push_back({caption != nullptr ? caption : "", text != nullptr ? text : ""});
}

int HeadlessPlatform::openAudioDevices() const { return static_cast<int>(devices_.size()); }

// Holds only what has not yet gone to the sink, and leaves the unclipped sums in audio_ as they
// are.
std::vector<std::int16_t> HeadlessPlatform::audioClipped() const {
    std::vector<std::int16_t> out(audio_.size());
    for (std::size_t i = 0; i < audio_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(audio_[i], -32768, 32767));
    return out;
}

}  // namespace display
