// The machine: reset, the PSID loader and the frame cadence.
#include "sid/sid_machine.h"

#include <cstring>
#include <type_traits>

#include "sid/sid_cpu.h"

namespace sid {

static_assert(std::is_trivially_copyable_v<SidMachine>, "the machine is cleared and copied as plain bytes");

SidMachine sidMachine;
const TuneTable tuneTable{};

namespace {
// A header or data byte; bytes past the image read as 0.
inline std::uint8_t imageByte(const std::uint8_t* image, std::size_t count, std::size_t i) {
    return (image != nullptr && i < count) ? image[i] : 0;
}
}  // namespace

// The order matters: the sample value is saved before the clear and put back after it, and
// resetProcessor follows because S has to be 0xFF, not 0.
void resetMachine(std::int32_t rate) {
    // The sample channel's current value is the one thing a reset keeps.
    const std::int32_t sampleValue = sidMachine.sampleChannel.sampleValue;
    std::memset(&sidMachine, 0, sizeof sidMachine);
    sidMachine.sampleChannel.sampleValue = sampleValue;
    sidMachine.filterEnabled = 1;
    resetSynth(rate);
    std::memset(sidMachine.memory, 0, sizeof sidMachine.memory);
    resetProcessor();
}

namespace {
// The loader over the first `length` bytes of the program part.
void load(const std::uint8_t* image, std::size_t count, std::size_t length) {
    SidMachine& m = sidMachine;
    const std::size_t d = imageByte(image, count, 7);
    m.initAddress = static_cast<std::uint16_t>(imageByte(image, count, 10) << 8 | imageByte(image, count, 11));
    m.playAddress = static_cast<std::uint16_t>(imageByte(image, count, 12) << 8 | imageByte(image, count, 13));
    m.loadAddress = static_cast<std::uint16_t>(imageByte(image, count, d) | imageByte(image, count, d + 1) << 8);
    std::memset(m.memory, 0, sizeof m.memory);
    if (length > d + 2) {
        std::size_t bytes = length - d - 2;
        // Program bytes that would land past 0xFFFF are dropped.
        const std::size_t room = 0x10000 - m.loadAddress;
        if (bytes > room) bytes = room;
        std::memcpy(m.memory + m.loadAddress, image + d + 2, bytes);
    }
    if (m.playAddress == 0) {
        // The init routine installs the play routine as the interrupt vector.
        callRoutine(m.initAddress, 0);
        m.playAddress = static_cast<std::uint16_t>(m.memory[0x0314] | m.memory[0x0315] << 8);
    }
}
}  // namespace

void loadPsid(const std::uint8_t* image, std::size_t count) {
    if (image == nullptr) count = 0;
    load(image, count, count & 0xFFFF);
}

void loadPsidWhole(const std::uint8_t* image, std::size_t count) {
    if (image == nullptr) count = 0;
    load(image, count, count);
}

// A receives the low 8 bits of song, so 256 acts as 0.
void startSong(int song) { callRoutine(sidMachine.initAddress, static_cast<std::uint8_t>(song)); }

void playFrame(std::int16_t* destination, int count) {
    // The play routine runs first, so its register writes are in place when this frame's samples
    // are rendered.
    callRoutine(sidMachine.playAddress, 0);
    ++sidMachine.framesPlayed;
    renderSamples(destination, count);
}

std::uint32_t renderTuneHeadless(const std::uint8_t* image, std::size_t count, int frames,
                                 std::vector<std::int16_t>* samples,
                                 std::vector<std::uint32_t>* playInstructions) {
    resetMachine(kSampleRate);
    loadPsidWhole(image, count);
    startSong(0);
    const std::uint32_t initInstructions = sidMachine.lastCallInstructions;
    if (samples) samples->assign(static_cast<std::size_t>(frames > 0 ? frames : 0) * kFrameSamples, 0);
    if (playInstructions) playInstructions->clear();
    std::int16_t scratch[kFrameSamples];
    for (int k = 0; k < frames; ++k) {
        std::int16_t* out = samples ? samples->data() + static_cast<std::size_t>(k) * kFrameSamples : scratch;
        playFrame(out, kFrameSamples);
        if (playInstructions) playInstructions->push_back(sidMachine.lastCallInstructions);
    }
    return initInstructions;
}

}  // namespace sid
