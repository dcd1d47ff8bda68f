// The module music layer: one XM song at a time, played by libxmp on the
// audio side, with the pattern cell of the row being heard.
#pragma once

#include <cstddef>
#include <cstdint>

namespace music {

struct MusicState {
    int channelCount = 0;          // channels of the loaded song
    std::size_t moduleSize[5] = {};  // bytes of the embedded songs, entries 1..4
};

// --- Start-up ---------------------------------------------------------------
void prepare();  // the sizes of the four embedded songs

// --- Asked by others ------------------------------------------------------
// Stop, free, load song k (1..4) from memory, play, read the channel count.
void selectSong(int k);
// Start the loaded song from its first order and row.
void playSong();
// Stop output; returns only when the output can no longer run.
void stopSong();
// Stop and release the loaded song.
void freeSong();
// Channels of the loaded song (the bars read one note each).
int channelCount();
// instrument * 256 + note byte of channel c in the row being heard
// (note 0 none, 1..96, key-off 255). While the song is stopped the order
// and row read as 0, so the first row of the first order is returned. With
// no song loaded, a channel outside the song, or a song playing silently
// because no sound output could be opened, it is 0.
int noteInCurrentRow(int c);

// --- For tests and tools ----------------------------------------------------
// Load a song from an XM image in memory; it becomes the current song. An
// image that is not XM (isXmImage) loads nothing.
void loadSongFromMemory(const std::uint8_t* data, std::size_t length);
// The loaded song's channel count (0 when none is loaded).
int songChannelCount();
extern MusicState state;

}  // namespace music
