// The module music layer over libxmp.
//
// One song is loaded at a time. Playing opens an audio output through the
// platform seam; its pull callback renders the song tick by tick and notes,
// for every tick, the sample position where the tick starts and the order
// and row it plays. The main thread asks the output how many samples have
// been heard and looks up the tick that contains that sample, so the note
// reads follow what is audible rather than what has been mixed.
//
// Threads: while the output is open, the callback alone touches the player
// context. The only data it shares with the main thread is the tick ring,
// whose entries are single 64-bit atomic words published through an atomic
// count. The module's pattern data is read by the main thread; the player
// never changes it after loading.
#include "music/music.h"

#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "assets/assets.h"
#include "display/platform.h"
#include "music/memory_file.h"

namespace music {

MusicState state;

namespace {

using display::kSampleRate;
constexpr int kBufferSamples = 1024;
constexpr int kRingSize = 512;  // ticks; several seconds at any tempo

// A ring entry: sample position (48 bits) | order (8 bits) | row (8 bits).
constexpr std::uint64_t packTick(std::int64_t position, int order, int row) {
    return (static_cast<std::uint64_t>(position) << 16) | (static_cast<std::uint64_t>(order & 0xFF) << 8) |
           static_cast<std::uint64_t>(row & 0xFF);
}
constexpr std::int64_t tickPosition(std::uint64_t e) { return static_cast<std::int64_t>(e >> 16); }
constexpr int tickOrder(std::uint64_t e) { return static_cast<int>((e >> 8) & 0xFF); }
constexpr int tickRow(std::uint64_t e) { return static_cast<int>(e & 0xFF); }

struct Player {
    xmp_context context = nullptr;
    bool loaded = false;
    const xmp_module* module = nullptr;
    int channels = 0;
    int audio = 0;        // output handle, 0 = none open
    bool playing = false; // playSong ran and stopSong did not yet

    // Owned by the callback while the output is open.
    std::int64_t produced = 0;          // samples handed to the output
    const std::int16_t* pending = nullptr;
    int pendingSamples = 0;
    xmp_frame_info frame{};

    // Shared: written by the callback, read by the main thread.
    std::atomic<std::uint64_t> ring[kRingSize] = {};
    std::atomic<std::uint64_t> ticks{0};  // entries written so far
};

Player player;
MemoryFile memoryFile;

void renderAudio(void* user, std::int16_t* out, int samples) {
    Player& p = *static_cast<Player*>(user);
    int done = 0;
    while (done < samples) {
        if (p.pendingSamples == 0) {
            if (xmp_play_frame(p.context) != 0) {
                std::fill(out + done, out + samples, std::int16_t{0});
                p.produced += samples - done;
                return;
            }
            xmp_get_frame_info(p.context, &p.frame);
            p.pending = static_cast<const std::int16_t*>(p.frame.buffer);
            p.pendingSamples = p.frame.buffer_size / static_cast<int>(sizeof(std::int16_t));
            const std::uint64_t n = p.ticks.load(std::memory_order_relaxed);
            p.ring[n % kRingSize].store(packTick(p.produced, p.frame.pos, p.frame.row), std::memory_order_relaxed);
            p.ticks.store(n + 1, std::memory_order_release);
            if (p.pendingSamples == 0) continue;
        }
        const int n = std::min(samples - done, p.pendingSamples);
        std::memcpy(out + done, p.pending, static_cast<std::size_t>(n) * sizeof(std::int16_t));
        p.pending += n;
        p.pendingSamples -= n;
        p.produced += n;
        done += n;
    }
}

// Order and row being heard now; 0 and 0 while stopped. False while the
// song plays without an output: nothing is heard, so no cell is.
bool heardPosition(int& order, int& row) {
    order = 0;
    row = 0;
    if (!player.playing) return true;
    if (player.audio == 0) return false;
    const std::int64_t heard = display::platform().audioPlayedSamples(player.audio);
    const std::uint64_t count = player.ticks.load(std::memory_order_acquire);
    if (count == 0) return true;
    const std::uint64_t oldest = count > kRingSize / 2 ? count - kRingSize / 2 : 0;
    // The newest tick that starts at or before the heard sample; entries
    // older than half the ring are never read, so the callback (which only
    // writes the entry after the newest) cannot be overwriting them.
    std::uint64_t e = player.ring[(count - 1) % kRingSize].load(std::memory_order_relaxed);
    for (std::uint64_t i = count; i-- > oldest;) {
        e = player.ring[i % kRingSize].load(std::memory_order_relaxed);
        if (tickPosition(e) <= heard) break;
    }
    order = tickOrder(e);
    row = tickRow(e);
    return true;
}

}  // namespace

void loadSongFromMemory(const std::uint8_t* data, std::size_t length) {
    freeSong();
    if (!isXmImage(data, length)) return;
    player.context = xmp_create_context();
    if (player.context == nullptr) return;
    memoryFile = openMemoryFile(data, length);
    xmp_callbacks callbacks{memoryFileRead, memoryFileSeek, memoryFileTell, memoryFileClose};
    if (xmp_load_module_from_callbacks(player.context, &memoryFile, callbacks) != 0) {
        memoryFile = MemoryFile{};
        xmp_free_context(player.context);
        player.context = nullptr;
        return;
    }
    memoryFile = MemoryFile{};
    xmp_module_info info{};
    xmp_get_module_info(player.context, &info);
    player.module = info.mod;
    player.channels = info.mod != nullptr ? info.mod->chn : 0;
    player.loaded = true;
}

void playSong() {
    if (state.waitingSong != 0) state.playWhenReady = true;
    if (!player.loaded) return;
    stopSong();
    if (xmp_start_player(player.context, kSampleRate, XMP_FORMAT_MONO) != 0) return;
    player.produced = 0;
    player.pending = nullptr;
    player.pendingSamples = 0;
    player.ticks.store(0, std::memory_order_relaxed);
    player.playing = true;
    char error[256];
    player.audio = display::platform().openAudio(
        display::AudioRequest{kSampleRate, kBufferSamples, renderAudio, &player}, error, sizeof error);
    // Without an output the song stays silent and its notes read as stopped.
    if (player.audio != 0) display::platform().resumeAudio(player.audio);
}

void stopSong() {
    state.playWhenReady = false;
    if (!player.loaded) return;
    if (player.audio != 0) {
        display::platform().closeAudio(player.audio);
        player.audio = 0;
    }
    if (player.playing) {
        xmp_end_player(player.context);
        player.playing = false;
    }
}

void freeSong() {
    state.waitingSong = 0;
    state.playWhenReady = false;
    if (!player.loaded) return;
    stopSong();
    xmp_release_module(player.context);
    // A context per song: the player library keeps some playing state in
    // the context across modules, which a later module can then read past.
    xmp_free_context(player.context);
    player.context = nullptr;
    player.loaded = false;
    player.module = nullptr;
    player.channels = 0;
}

int channelCount() { return player.loaded ? player.channels : 0; }

int noteInCurrentRow(int c) {
    if (!player.loaded || player.module == nullptr) return 0;
    const xmp_module& m = *player.module;
    if (c < 0 || c >= m.chn) return 0;
    int order = 0, row = 0;
    if (!heardPosition(order, row)) return 0;
    if (order < 0 || order >= m.len) return 0;
    const int pattern = m.xxo[order];
    if (pattern < 0 || pattern >= m.pat || m.xxp[pattern] == nullptr) return 0;
    const xmp_pattern& pat = *m.xxp[pattern];
    if (row < 0 || row >= pat.rows) return 0;
    const int track = pat.index[c];
    if (track < 0 || track >= m.trk || m.xxt[track] == nullptr || row >= m.xxt[track]->rows) return 0;
    const xmp_event& ev = m.xxt[track]->event[row];
    int note = 0;
    if (ev.note == XMP_KEY_OFF) note = 255;
    else if (ev.note > 12 && ev.note <= 12 + 96) note = ev.note - 12;
    return ev.ins * 256 + note;
}

void selectSong(int k) {
    stopSong();
    freeSong();
    if (k >= 1 && k <= 4) {
        if (state.song[k] != nullptr) loadSongFromMemory(state.song[k]->data, state.song[k]->size);
        else state.waitingSong = k;
    }
    playSong();
}

namespace {
// Song k's image is there from now on.
void arrived(int k, const EmbeddedBlob& image) {
    state.song[k] = &image;
    if (state.waitingSong != k) return;
    const bool play = state.playWhenReady;
    state.waitingSong = 0;
    loadSongFromMemory(image.data, image.size);
    if (play) playSong();
}
}  // namespace

void offerSong(int k, const std::uint8_t* data, std::size_t length) {
    if (k < 1 || k > 4 || data == nullptr || length == 0) return;
    state.offered[k] = {data, length};
    arrived(k, state.offered[k]);
}

void prepare() {
    for (int k = 1; k <= 4; ++k)
        if (moduleImages[k].size != 0) arrived(k, moduleImages[k]);
}

}  // namespace music
