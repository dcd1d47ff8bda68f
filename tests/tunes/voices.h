// One intro tune played the way the intro plays it, together with each of
// its three voices alone, and what the replay routine did in every frame:
// the material the music tests measure.
//
// A voice alone: a second synthesizer gets, every frame, the registers the
// tune wrote to the first, with the other two voices' waveforms and gates
// taken away (their oscillators keep running, as sources of hard sync and
// ring modulation). The mix is linear, so the three voices alone add up to
// the whole, but for a small constant from the two silent voices, which
// sit at the release floor.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "sid/sid_cpu.h"
#include "sid/sid_machine.h"

namespace tunevoices {

constexpr int kVoices = 3;
constexpr int kFramesPerSecond = 50;

// The replay routine's state, per voice at offsets 0, 7 and 14 (player.s).
constexpr std::uint16_t kState = 0x0200;
constexpr std::uint16_t kRows = kState + 8 * 16, kDuration = kState + 9 * 16, kInstrument = kState + 10 * 16,
                        kNote = kState + 11 * 16, kGateMask = kState + 26 * 16;
constexpr std::uint16_t kNewRow = kState + 32 * 16 + 2;
constexpr std::uint16_t kLoopCounter = 0x040F;

// What one voice did in one frame.
struct VoiceFrame {
    bool fetched = false;  // a new row's event (note or rest) started here
    bool gate = false;     // the routine holds the gate on
    std::uint8_t note = 0, instrument = 0;
    std::uint8_t control = 0;     // SID control register after the frame
    std::uint16_t frequency = 0;  // SID frequency register after the frame
};

struct Frame {
    bool newRow = false;
    std::array<VoiceFrame, kVoices> voice;
    std::uint16_t cutoff = 0;  // 11 bits
    std::uint8_t resonanceRouting = 0, modeVolume = 0;
    std::uint8_t loops = 0;  // order-list jumps taken so far
};

struct Playback {
    std::vector<std::int16_t> mix;                            // as the intro plays it
    std::array<std::vector<std::int16_t>, kVoices> alone;     // each voice alone
    std::vector<Frame> frames;
};

namespace detail {

struct Synth {
    sid::SidRegisters registers;
    sid::SidOscillator oscillator[3];
    sid::SidFilter filter;
};

inline void save(Synth& s) {
    s.registers = sid::sidMachine.registers;
    std::memcpy(s.oscillator, sid::sidMachine.oscillator, sizeof s.oscillator);
    s.filter = sid::sidMachine.filter;
}
inline void restore(const Synth& s) {
    sid::sidMachine.registers = s.registers;
    std::memcpy(sid::sidMachine.oscillator, s.oscillator, sizeof s.oscillator);
    sid::sidMachine.filter = s.filter;
}

// The registers of `from` written into the synthesizer, with every voice
// but `keep` silenced.
inline void writeSilencingOthers(const sid::SidRegisters& from, int keep) {
    for (int v = 0; v < kVoices; ++v) {
        const sid::SidVoiceRegisters& r = from.voice[v];
        const std::uint16_t base = static_cast<std::uint16_t>(0xD400 + 7 * v);
        sid::sidWrite(base + 0, static_cast<std::uint8_t>(r.frequency & 0xFF));
        sid::sidWrite(base + 1, static_cast<std::uint8_t>(r.frequency >> 8));
        sid::sidWrite(base + 2, static_cast<std::uint8_t>(r.pulseWidth & 0xFF));
        sid::sidWrite(base + 3, static_cast<std::uint8_t>(r.pulseWidth >> 8));
        sid::sidWrite(base + 5, r.attackDecay);
        sid::sidWrite(base + 6, r.sustainRelease);
        // A silenced voice keeps its test and sync bits, which move its phase.
        sid::sidWrite(base + 4, v == keep ? r.control : static_cast<std::uint8_t>(r.control & 0x0A));
    }
    sid::sidWrite(0xD415, from.cutoffLow);
    sid::sidWrite(0xD416, from.cutoffHigh);
    sid::sidWrite(0xD417, from.resonanceRouting);
    sid::sidWrite(0xD418, from.modeVolume);
}

}  // namespace detail

// Tune n (1..12) for `frames` frames; with `voices` false only the mix and
// the routine's state are kept.
inline Playback play(int n, int frames, bool voices = true) {
    using namespace sid;
    Playback out;
    const EmbeddedBlob& blob = tuneImages[n];
    resetMachine(kSampleRate);
    loadPsid(blob.data, blob.size);
    startSong(0);
    detail::Synth main, alone[kVoices];
    detail::save(main);
    for (detail::Synth& a : alone) a = main;
    out.mix.resize(static_cast<std::size_t>(frames) * kFrameSamples);
    if (voices)
        for (auto& v : out.alone) v.resize(out.mix.size());
    out.frames.resize(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        const std::size_t at = static_cast<std::size_t>(f) * kFrameSamples;
        playFrame(out.mix.data() + at, kFrameSamples);
        const std::uint8_t* m = sidMachine.memory;
        Frame& fr = out.frames[static_cast<std::size_t>(f)];
        fr.newRow = m[kNewRow] != 0;
        for (int v = 0; v < kVoices; ++v) {
            const int x = 7 * v;
            VoiceFrame& vf = fr.voice[static_cast<std::size_t>(v)];
            vf.fetched = fr.newRow && m[kRows + x] == m[kDuration + x];
            vf.gate = (m[kGateMask + x] & 1) != 0;
            vf.note = m[kNote + x];
            vf.instrument = m[kInstrument + x];
            vf.control = sidMachine.registers.voice[v].control;
            vf.frequency = sidMachine.registers.voice[v].frequency;
        }
        fr.cutoff = static_cast<std::uint16_t>((sidMachine.registers.cutoffHigh << 3) | (sidMachine.registers.cutoffLow & 7));
        fr.resonanceRouting = sidMachine.registers.resonanceRouting;
        fr.modeVolume = sidMachine.registers.modeVolume;
        fr.loops = m[kLoopCounter];
        if (!voices) continue;
        const SidRegisters written = sidMachine.registers;
        detail::save(main);
        for (int v = 0; v < kVoices; ++v) {
            detail::restore(alone[v]);
            detail::writeSilencingOthers(written, v);
            renderSamples(out.alone[static_cast<std::size_t>(v)].data() + at, kFrameSamples);
            detail::save(alone[v]);
        }
        detail::restore(main);
    }
    return out;
}

}  // namespace tunevoices
