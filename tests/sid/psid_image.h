// Builds PSID images for tests: a version 2 header with data offset 0x7C,
// the load address as the first two data bytes, then the program.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<std::uint8_t> makePsid(std::uint16_t load, std::uint16_t init, std::uint16_t play,
                                          const std::vector<std::uint8_t>& program) {
    std::vector<std::uint8_t> image(0x7C, 0);
    image[0] = 'P'; image[1] = 'S'; image[2] = 'I'; image[3] = 'D';
    image[5] = 2;
    image[7] = 0x7C;
    image[10] = static_cast<std::uint8_t>(init >> 8);
    image[11] = static_cast<std::uint8_t>(init);
    image[12] = static_cast<std::uint8_t>(play >> 8);
    image[13] = static_cast<std::uint8_t>(play);
    image[15] = 1;
    image[17] = 1;
    image.push_back(static_cast<std::uint8_t>(load));
    image.push_back(static_cast<std::uint8_t>(load >> 8));
    image.insert(image.end(), program.begin(), program.end());
    return image;
}

// A tune at 0x1000 whose play routine moves voice 1 (sawtooth) and voice 2
// (pulse) through changing frequencies, so that every frame sounds different.
//   init: LDA #$0F STA $D418  LDA #$21 STA $D404  LDA #$41 STA $D40B
//         LDA #$08 STA $D40A  RTS
//   play: INC $10 LDA $10 STA $D401 ASL A STA $D408 LDA $10 EOR #$55 STA $D400 RTS
inline std::vector<std::uint8_t> sweepTune(std::uint8_t seed = 0) {
    return makePsid(0x1000, 0x1000, 0x1020,
                    {
                        0xA9, 0x0F, 0x8D, 0x18, 0xD4,  // 1000
                        0xA9, 0x21, 0x8D, 0x04, 0xD4,  // 1005
                        0xA9, 0x41, 0x8D, 0x0B, 0xD4,  // 100A
                        0xA9, 0x08, 0x8D, 0x0A, 0xD4,  // 100F
                        0xA9, seed, 0x85, 0x10,        // 1014
                        0x60,                          // 1018
                        0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA,
                        0xE6, 0x10,                    // 1020 INC $10
                        0xA5, 0x10,                    // LDA $10
                        0x8D, 0x01, 0xD4,              // STA $D401
                        0x0A,                          // ASL A
                        0x8D, 0x08, 0xD4,              // STA $D408
                        0xA5, 0x10,                    // LDA $10
                        0x49, 0x55,                    // EOR #$55
                        0x8D, 0x00, 0xD4,              // STA $D400
                        0x60,                          // RTS
                    });
}
