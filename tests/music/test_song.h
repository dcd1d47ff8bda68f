// A small module with known cells, built in memory for the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/xmgen/xm_writer.h"

namespace testsong {

constexpr int kRowSamples = 6 * 882;  // speed 6 at 125 BPM, 44100 Hz

// Orders 0, 1, 0 over patterns 0 (16 rows, broken off after row 5 into row
// 1 of the next order) and 1 (8 rows).
inline xm::Module module() {
    xm::Module m;
    m.name = "cells";
    m.tracker = "tests";
    m.channels = 4;
    m.speed = 6;
    m.bpm = 125;
    for (int i = 1; i <= 3; ++i) {
        xm::Instrument in;
        in.name = "square";
        xm::Sample s;
        for (int k = 0; k < 64; ++k) s.data.push_back(k < 32 ? 4000 : -4000);
        s.loopLength = 64;
        s.volume = 32;
        in.samples.push_back(s);
        m.instruments.push_back(in);
    }
    const int p0 = m.addPattern(16);
    const int p1 = m.addPattern(8);
    auto set = [&](int p, int row, int ch, int note, int ins, int fx = 0, int param = 0) {
        xm::Cell& c = m.patterns[static_cast<std::size_t>(p)].at(row, ch, m.channels);
        c.note = static_cast<std::uint8_t>(note);
        c.instrument = static_cast<std::uint8_t>(ins);
        c.effect = static_cast<std::uint8_t>(fx);
        c.param = static_cast<std::uint8_t>(param);
    };
    set(p0, 0, 0, 49, 1);
    set(p0, 0, 1, 46, 2);
    set(p0, 0, 2, xm::kKeyOff, 0);
    set(p0, 1, 1, 0, 3);
    set(p0, 1, 2, 1, 1);
    set(p0, 1, 3, 96, 1);
    set(p0, 2, 0, 83, 1);
    set(p0, 5, 0, 56, 2);
    set(p0, 5, 3, 0, 0, 0x0D, 0x01);  // break to row 1 of the next order
    set(p1, 1, 0, 65, 1);
    set(p1, 7, 2, 60, 2);
    m.orders = {p0, p1, p0};
    return m;
}

inline std::vector<std::uint8_t> image() { return xm::write(module()); }

}  // namespace testsong
