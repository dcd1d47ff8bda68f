// Placeholder until the module player layer is in place.
#include "music/music.h"
MusicState music;
void selectSong(int) {}
void loadSongFromMemory(const std::uint8_t*, std::size_t) {}
void playSong() {}
void stopSong() {}
void freeSong() {}
int songChannelCount() { return 0; }
int noteInCurrentRow(int) { return 0; }
