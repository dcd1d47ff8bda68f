// The stream over the platform's pull-callback audio device, and the two
// operations the intro calls.
#include "sid/sid_stream.h"

#include <algorithm>
#include <cstring>

#include "display/platform.h"
#include "sid/sid.h"
#include "sid/sid_machine.h"

namespace sid {

AudioStream audioStream;

namespace {

AudioStream& st = audioStream;

void reportDeviceError(const char* text) {
    char message[256];
    std::memset(message, 0, sizeof message);
    const char* source = (text != nullptr && text[0] != '\0') ? text : "The audio device is not open.";
    std::memcpy(message, source, strnlen(source, sizeof message - 1));
    display::platform().messageBox("Error", message);
}

void onDeviceBlock(void* user, std::int16_t* out, int samples);

void openStream() {
    char error[sizeof st.deviceError];
    std::memset(error, 0, sizeof error);
    // The device opens paused.
    const int handle = display::platform().openAudio(
        display::AudioRequest{kSampleRate, kDeviceBlockSamples, onDeviceBlock, &st, kStopFadeSamples}, error,
        sizeof error);
    if (handle > 0) {
        st.device = handle;
        st.deviceError[0] = '\0';
    } else {
        st.device = 0;
        std::memcpy(st.deviceError, error, sizeof error);
        st.deviceError[sizeof st.deviceError - 1] = '\0';
    }
}

void prepareBuffer(StreamBuffer& b, const std::int16_t* samples, std::uint32_t bytes) {
    b.header.data = samples;
    b.header.length = bytes;
    b.header.recorded = 0;
    // Without a device there is nothing to prepare the buffer with.
    if (st.device == 0) reportDeviceError(st.deviceError);
}

void enqueue(StreamBuffer& b) {
    if (st.queued < 2) st.queue[st.queued++] = &b;
}

void queueBuffer(StreamBuffer& b, RefillRoutine routine) {
    if (st.device == 0) return;
    b.record.routine.store(routine, std::memory_order_release);
    enqueue(b);
}

void detachBuffer(StreamBuffer& b) {
    if (b.record.routine.load(std::memory_order_acquire) != nullptr) {
        b.record.routine.store(nullptr, std::memory_order_release);
    }
}

void fillFrames(std::int16_t* samples) {
    for (int k = 0; k < kStreamFrames; ++k) playFrame(samples + kFrameSamples * k, kFrameSamples);
}

// Runs on the audio side when buffer b has been played completely.
void refillBuffer(StreamBuffer& b) {
    fillFrames(b.samples);
    prepareBuffer(b, b.samples, kStreamBytes);
    // A buffer detached while it was being refilled is not queued again.
    if (b.record.routine.load(std::memory_order_acquire) != refillBuffer) return;
    enqueue(b);
}

// The device's pull callback: copy from the head buffer; each buffer that
// has been played completely goes to its refill routine, if it still has one.
void onDeviceBlock(void* user, std::int16_t* out, int samples) {
    AudioStream& s = *static_cast<AudioStream*>(user);
    while (samples > 0) {
        if (s.queued == 0) {
            std::fill(out, out + samples, std::int16_t{0});
            return;
        }
        StreamBuffer& b = *s.queue[0];
        const int played = static_cast<int>(b.header.recorded / 2);
        const int left = static_cast<int>(b.header.length / 2) - played;
        const int n = std::min(samples, left);
        std::memcpy(out, b.header.data + played, static_cast<std::size_t>(n) * sizeof(std::int16_t));
        out += n;
        samples -= n;
        b.header.recorded += static_cast<std::uint32_t>(n) * 2;
        if (b.header.recorded >= b.header.length) {
            s.queue[0] = s.queue[1];
            s.queue[1] = nullptr;
            --s.queued;
            RefillRoutine routine = b.record.routine.load(std::memory_order_acquire);
            if (routine != nullptr) routine(b);
        }
    }
}

void releaseBuffer(StreamBuffer& b) {
    b.header = BufferHeader{};
    b.record.routine.store(nullptr, std::memory_order_relaxed);
}

}  // namespace

void startTune(const std::uint8_t* image, std::size_t count, int song) {
    resetMachine(kSampleRate);
    loadPsid(image, count);
    startSong(song);

    openStream();  // opened paused
    releaseBuffer(st.a);
    releaseBuffer(st.b);
    st.queue[0] = st.queue[1] = nullptr;
    st.queued = 0;
    fillFrames(st.a.samples);
    fillFrames(st.b.samples);
    prepareBuffer(st.a, st.a.samples, kStreamBytes);
    prepareBuffer(st.b, st.b.samples, kStreamBytes);
    queueBuffer(st.a, refillBuffer);
    queueBuffer(st.b, refillBuffer);
}

void restartStream() {
    if (st.device != 0) display::platform().resumeAudio(st.device);
}

bool streamOpen() { return st.device != 0; }

void stopTune() {
    if (st.device == 0) return;
    // From now on a finished buffer is not refilled.
    detachBuffer(st.a);
    detachBuffer(st.b);
    // Returns only when the callback (and with it any refill) can no longer run.
    display::platform().closeAudio(st.device);
    st.device = 0;
    releaseBuffer(st.a);
    releaseBuffer(st.b);
    st.queue[0] = st.queue[1] = nullptr;
    st.queued = 0;
}

void selectTune(int n) {
    stopTune();
    if (n < 1 || n > TuneTable::kTunes) return;
    const EmbeddedBlob& tune = tuneTable[n];
    startTune(tune.data, tune.size, 0);
    restartStream();
}

}  // namespace sid
