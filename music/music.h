// The module music layer: one XM song at a time, played by libxmp on the
// audio side, with the pattern cell of the row being heard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/assets.h"

namespace music {

struct MusicState {
    // The songs' images, entries 1..4: the embedded ones, or those handed
    // over (offered); nullptr while not there yet.
    const EmbeddedBlob* song[5] = {};
    EmbeddedBlob offered[5] = {};  // the images handed over by offerSong
    int waitingSong = 0;           // selected before its image was there (0: none)
    bool playWhenReady = false;    // the waiting song starts as it arrives (not muted meanwhile)
};

// --- Start-up ---------------------------------------------------------------
void prepare();  // the embedded songs' images, where the program has them

// --- From the entry point ---------------------------------------------------
// The image of song k (1..4) is there; it stays valid for the whole run.
// The desktop's songs are embedded; the page makes its own from their
// sources while the program runs and hands each over as it is done. A
// song selected before its image came starts from its beginning now.
void offerSong(int k, const std::uint8_t* data, std::size_t length);

// --- Asked by others ------------------------------------------------------
// Stop, free, load song k (1..4) from memory, play, read the channel count.
// Without its image yet: silence, and the song waits for offerSong.
void selectSong(int k);
// Start the loaded song from its first order and row (a waiting song: as
// soon as it arrives).
void playSong();
// Stop output; returns only when the output can no longer run. A waiting
// song stays silent when it arrives.
void stopSong();
// Stop and release the loaded song; a waiting one is no longer waited for.
void freeSong();
// Channels of the loaded song (the bars read one note each); 0 when none
// is loaded.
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
extern MusicState state;

}  // namespace music
