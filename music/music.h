// The module music layer: one XM song at a time, played by libxmp on the
// audio side, with the pattern cell of the row being heard.
#pragma once

#include <cstddef>
#include <cstdint>

struct MusicState {
    int channelCount = 0;  // channels of the loaded song
};

extern MusicState music;

// Stop, free, load song k (1..4) from memory, play, read the channel count.
void selectSong(int k);
// Load a song from an XM image in memory; it becomes the current song.
void loadSongFromMemory(const std::uint8_t* data, std::size_t length);
// Start the loaded song from its first order and row.
void playSong();
// Stop output; returns only when the output can no longer run.
void stopSong();
// Stop and release the loaded song.
void freeSong();
// The loaded song's channel count (0 when none is loaded).
int songChannelCount();
// instrument * 256 + note byte of channel c in the row being heard
// (note 0 none, 1..96, key-off 255). While the song is stopped the order
// and row read as 0, so the first row of the first order is returned. With
// no song loaded, a channel outside the song, or a song playing silently
// because no sound output could be opened, it is 0.
int noteInCurrentRow(int c);
