// The double-buffered audio stream that carries the tune to the sound device.
//
// Two fixed buffers of 8 frames (7056 samples, 160 ms) are filled and queued
// while the device is paused. The device pulls samples through its callback;
// the callback copies them from the buffer at the head of the queue, and when
// that buffer has been played completely it is handed back: its refill record
// renders the next 8 frames into it and queues it behind the other. Frames
// are therefore heard in the order of the play calls.
//
// Threads: start and stop run on the main thread; refills run on the audio
// side, inside the device's callback. While the device runs, the SidMachine
// and the buffers belong to the audio side. The refill record's routine is the
// only value both sides touch: stopTune clears it (so a finished buffer is no
// longer refilled) and then closes the device, which returns only when the
// callback can no longer run.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace sid {

constexpr int kStreamFrames = 8;
constexpr int kStreamSamples = 7056;              // 8 x 882
constexpr int kStreamBytes = kStreamSamples * 2;  // 14112
constexpr int kDeviceBlockSamples = 1024;         // samples per device callback
// A stopped tune fades out over 5 ms instead of ending with a click: the
// tunes carry a DC level, so a cut would jump by thousands.
constexpr int kStopFadeSamples = 220;

struct StreamBuffer;
using RefillRoutine = void (*)(StreamBuffer& buffer);

struct RefillRecord {
    std::atomic<RefillRoutine> routine{nullptr};
};

// What the device knows of a buffer.
struct BufferHeader {
    const std::int16_t* data = nullptr;
    std::uint32_t length = 0;    // bytes
    std::uint32_t recorded = 0;  // bytes played so far
};

struct StreamBuffer {
    std::int16_t samples[kStreamSamples] = {};
    BufferHeader header;
    RefillRecord record;
};

struct AudioStream {
    int device = 0;  // platform audio handle, 0 = none
    StreamBuffer a, b;
    // Buffers handed to the device, head first.
    StreamBuffer* queue[2] = {nullptr, nullptr};
    int queued = 0;
    // The device layer's text for the last open failure.
    char deviceError[256] = {};
};

extern AudioStream audioStream;

// Resets, loads and initialises a tune, opens the device paused and queues
// two buffers of 8 frames each.
void startTune(const std::uint8_t* image, std::size_t count, int song);
// Un-pauses the device, if one is open.
void restartStream();
// True while a device is open.
bool streamOpen();

}  // namespace sid
