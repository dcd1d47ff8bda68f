// The SID player: PSID tunes on our own 6502 and SID emulation, streamed to
// the platform's audio device. Everything lives in namespace sid; its state
// (the machine `sidMachine`, the stream `audioStream`) is written only here.
//
//   sid/sid.h          what the intro calls (below)
//   sid/sid_machine.h  the machine: memory, 6502 registers, synthesizer state;
//                      loadPsid, startSong, playFrame, the headless renderer
//   sid/sid_cpu.h      the 6502 interpreter that runs a tune's routines
//   sid/sid_synth.h    the synthesizer: three voices, filter, sample channel
//   sid/sid_voice.h    one voice for one sample (the innermost loop)
//   sid/sid_stream.h   the double-buffered stream to the audio device
#pragma once

namespace sid {

// --- Asked by others ------------------------------------------------------
// Stop the playing tune, then start tune n (1..12) from the tune table.
void selectTune(int n);
// Stop the stream; returns when no refill runs or is pending.
void stopTune();

}  // namespace sid
