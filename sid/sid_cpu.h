// The 6502 processor: a table-driven interpreter of the documented opcodes
// that runs a tune's routine as a subroutine call. Memory is reached only
// through readByte and writeByte (sid/sid_machine.h).
#pragma once

#include <cstdint>

namespace sid {

// Addressing modes as stored in opcodeMode.
enum AddressMode : std::uint8_t {
    Implied = 0, Immediate, Absolute, AbsoluteX, AbsoluteY, ZeroPage, ZeroPageX, ZeroPageY,
    Indirect, IndirectX, IndirectY, Accumulator, Relative
};

// Operations as stored in opcodeOperation: the documented mnemonics in
// alphabetical order, then NoOperation for the undefined opcodes.
enum Operation : std::uint8_t {
    ADC, AND, ASL, BCC, BCS, BEQ, BIT, BMI, BNE, BPL, BRK, BVC, BVS, CLC, CLD, CLI, CLV, CMP, CPX, CPY,
    DEC, DEX, DEY, EOR, INC, INX, INY, JMP, JSR, LDA, LDX, LDY, LSR, NOP, ORA, PHA, PHP, PLA, PLP, ROL,
    ROR, RTI, RTS, SBC, SEC, SED, SEI, STA, STX, STY, TAX, TAY, TSX, TXA, TXS, TYA,
    NoOperation = 56
};

extern const std::uint8_t opcodeOperation[256];
extern const std::uint8_t opcodeMode[256];

// Status flag bits.
constexpr std::uint8_t kFlagCarry = 0x01, kFlagZero = 0x02, kFlagInterrupt = 0x04, kFlagDecimal = 0x08,
                       kFlagOverflow = 0x40, kFlagNegative = 0x80;

// A routine that has not returned after this many instructions is abandoned.
constexpr std::uint32_t kMaxRoutineInstructions = 1000000;

void resetProcessor();
// Runs the routine at address with A = a until it returns to 0x0000/0x0001
// (RTS/RTI from the outermost level, BRK, or a jump there).
void callRoutine(std::uint16_t address, std::uint8_t a);
// Executes the instruction at PC.
void stepInstruction();

}  // namespace sid
