// The 6502 interpreter: decode tables against the published opcode matrix,
// operations and flags, addressing-mode wraps, the stack's ends and the
// ways a routine call ends.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sid/sid_cpu.h"
#include "sid/sid_machine.h"

using namespace sid;

namespace {

// The documented opcodes as the published matrix lists them.
struct Documented {
    // Must be unique in kMatrix, since the map built from it keeps one entry per opcode.
    int opcode;
    const char* mnemonic;
    // The mode as the matrix gives it; for six opcodes the interpreter's own table holds another,
    // see accumulatorStyle.
    AddressMode mode;
};
// Short names keep the matrix readable. The underscore in abs_ keeps it apart from the library
// function abs.
constexpr AddressMode imp = Implied, imm = Immediate, abs_ = Absolute, abx = AbsoluteX, aby = AbsoluteY,
                      zp = ZeroPage, zpx = ZeroPageX, zpy = ZeroPageY, ind = Indirect, izx = IndirectX,
                      izy = IndirectY, acc = Accumulator, rel = Relative;
// Holds the documented opcodes only. An opcode missing here is taken as undefined, so dropping a
// row makes the test demand NoOperation for it.
const Documented kMatrix[] = {
    {0x00, "BRK", imp}, {0x01, "ORA", izx}, {0x05, "ORA", zp},  {0x06, "ASL", zp},  {0x08, "PHP", imp},
    {0x09, "ORA", imm}, {0x0A, "ASL", acc}, {0x0D, "ORA", abs_}, {0x0E, "ASL", abs_}, {0x10, "BPL", rel},
    {0x11, "ORA", izy}, {0x15, "ORA", zpx}, {0x16, "ASL", zpx}, {0x18, "CLC", imp}, {0x19, "ORA", aby},
    {0x1D, "ORA", abx}, {0x1E, "ASL", abx}, {0x20, "JSR", abs_}, {0x21, "AND", izx}, {0x24, "BIT", zp},
    {0x25, "AND", zp},  {0x26, "ROL", zp},  {0x28, "PLP", imp}, {0x29, "AND", imm}, {0x2A, "ROL", acc},
    {0x2C, "BIT", abs_}, {0x2D, "AND", abs_}, {0x2E, "ROL", abs_}, {0x30, "BMI", rel}, {0x31, "AND", izy},
    {0x35, "AND", zpx}, {0x36, "ROL", zpx}, {0x38, "SEC", imp}, {0x39, "AND", aby}, {0x3D, "AND", abx},
    {0x3E, "ROL", abx}, {0x40, "RTI", imp}, {0x41, "EOR", izx}, {0x45, "EOR", zp},  {0x46, "LSR", zp},
    {0x48, "PHA", imp}, {0x49, "EOR", imm}, {0x4A, "LSR", acc}, {0x4C, "JMP", abs_}, {0x4D, "EOR", abs_},
    {0x4E, "LSR", abs_}, {0x50, "BVC", rel}, {0x51, "EOR", izy}, {0x55, "EOR", zpx}, {0x56, "LSR", zpx},
    {0x58, "CLI", imp}, {0x59, "EOR", aby}, {0x5D, "EOR", abx}, {0x5E, "LSR", abx}, {0x60, "RTS", imp},
    {0x61, "ADC", izx}, {0x65, "ADC", zp},  {0x66, "ROR", zp},  {0x68, "PLA", imp}, {0x69, "ADC", imm},
    {0x6A, "ROR", acc}, {0x6C, "JMP", ind}, {0x6D, "ADC", abs_}, {0x6E, "ROR", abs_}, {0x70, "BVS", rel},
    {0x71, "ADC", izy}, {0x75, "ADC", zpx}, {0x76, "ROR", zpx}, {0x78, "SEI", imp}, {0x79, "ADC", aby},
    {0x7D, "ADC", abx}, {0x7E, "ROR", abx}, {0x81, "STA", izx}, {0x84, "STY", zp},  {0x85, "STA", zp},
    {0x86, "STX", zp},  {0x88, "DEY", imp}, {0x8A, "TXA", imp}, {0x8C, "STY", abs_}, {0x8D, "STA", abs_},
    {0x8E, "STX", abs_}, {0x90, "BCC", rel}, {0x91, "STA", izy}, {0x94, "STY", zpx}, {0x95, "STA", zpx},
    {0x96, "STX", zpy}, {0x98, "TYA", imp}, {0x99, "STA", aby}, {0x9A, "TXS", imp}, {0x9D, "STA", abx},
    {0xA0, "LDY", imm}, {0xA1, "LDA", izx}, {0xA2, "LDX", imm}, {0xA4, "LDY", zp},  {0xA5, "LDA", zp},
    {0xA6, "LDX", zp},  {0xA8, "TAY", imp}, {0xA9, "LDA", imm}, {0xAA, "TAX", imp}, {0xAC, "LDY", abs_},
    {0xAD, "LDA", abs_}, {0xAE, "LDX", abs_}, {0xB0, "BCS", rel}, {0xB1, "LDA", izy}, {0xB4, "LDY", zpx},
    {0xB5, "LDA", zpx}, {0xB6, "LDX", zpy}, {0xB8, "CLV", imp}, {0xB9, "LDA", aby}, {0xBA, "TSX", imp},
    {0xBC, "LDY", abx}, {0xBD, "LDA", abx}, {0xBE, "LDX", aby}, {0xC0, "CPY", imm}, {0xC1, "CMP", izx},
    {0xC4, "CPY", zp},  {0xC5, "CMP", zp},  {0xC6, "DEC", zp},  {0xC8, "INY", imp}, {0xC9, "CMP", imm},
    {0xCA, "DEX", imp}, {0xCC, "CPY", abs_}, {0xCD, "CMP", abs_}, {0xCE, "DEC", abs_}, {0xD0, "BNE", rel},
    {0xD1, "CMP", izy}, {0xD5, "CMP", zpx}, {0xD6, "DEC", zpx}, {0xD8, "CLD", imp}, {0xD9, "CMP", aby},
    {0xDD, "CMP", abx}, {0xDE, "DEC", abx}, {0xE0, "CPX", imm}, {0xE1, "SBC", izx}, {0xE4, "CPX", zp},
    {0xE5, "SBC", zp},  {0xE6, "INC", zp},  {0xE8, "INX", imp}, {0xE9, "SBC", imm}, {0xEA, "NOP", imp},
    {0xEC, "CPX", abs_}, {0xED, "SBC", abs_}, {0xEE, "INC", abs_}, {0xF0, "BEQ", rel}, {0xF1, "SBC", izy},
    {0xF5, "SBC", zpx}, {0xF6, "INC", zpx}, {0xF8, "SED", imp}, {0xF9, "SBC", aby}, {0xFD, "SBC", abx},
    {0xFE, "INC", abx},
};
// Indexed by operation number, so the alphabetical order is part of the contract with
// opcodeOperation: ADC is 0, BRK is 10 and TYA is 55. Moving an entry makes correct decoding fail.
const char* const kMnemonics[56] = {
    "ADC", "AND", "ASL", "BCC", "BCS", "BEQ", "BIT", "BMI", "BNE", "BPL", "BRK", "BVC", "BVS", "CLC",
    "CLD", "CLI", "CLV", "CMP", "CPX", "CPY", "DEC", "DEX", "DEY", "EOR", "INC", "INX", "INY", "JMP",
    "JSR", "LDA", "LDX", "LDY", "LSR", "NOP", "ORA", "PHA", "PHP", "PLA", "PLP", "ROL", "ROR", "RTI",
    "RTS", "SBC", "SEC", "SED", "SEI", "STA", "STX", "STY", "TAX", "TAY", "TSX", "TXA", "TXS", "TYA"};

TEST(DecodeTables, MatchThePublishedMatrix) {
    // Catches a lost or added row by itself, before the comparison opcode by opcode blames the
    // interpreter for it.
    ASSERT_EQ(std::size(kMatrix), 151u);
    std::map<int, const Documented*> documented;
    for (const Documented& d : kMatrix) documented[d.opcode] = &d;
    for (int opcode = 0; opcode < 256; ++opcode) {
        SCOPED_TRACE(opcode);
        auto it = documented.find(opcode);
        if (it == documented.end()) {
            // The mode of an undefined opcode is left unchecked, as it has no operand to fetch.
            EXPECT_EQ(opcodeOperation[opcode], NoOperation);
            continue;
        }
        // Has to stop the test, because the value is the index into the 56 mnemonics on the next
        // line.
        ASSERT_LT(opcodeOperation[opcode], 56);
        EXPECT_STREQ(kMnemonics[opcodeOperation[opcode]], it->second->mnemonic);
        // The register transfers without operand carry the accumulator mode.
        const bool accumulatorStyle = opcode == 0x8A || opcode == 0x9A || opcode == 0xAA || opcode == 0xBA ||
                                      opcode == 0xCA || opcode == 0xEA;
        // The matrix calls these six Implied, but the interpreter's table is expected to say
        // Accumulator. Both modes take no operand byte, so PC moves by one either way, as the TAX,
        // TXA, DEX and NOP step cases confirm.
        EXPECT_EQ(opcodeMode[opcode], accumulatorStyle ? Accumulator : it->second->mode);
    }
}

// A fresh machine with a program at 0x1000 and PC there.
class Cpu : public ::testing::Test {
protected:
    // A reference to the one global machine, so whatever a test leaves in it is seen by the next
    // until SetUp resets it.
    SidMachine& m = sidMachine;
    void SetUp() override {
        // The step tests set neither s nor the untouched memory, and so rely on the reset for s =
        // 0xFF and for a known start.
        resetMachine(44100);
        m.pc = 0x1000;
    }
    // Stores the bytes straight into memory, without the routing that a store instruction gets,
    // and leaves PC alone. Code placed anywhere but 0x1000 therefore needs a jump or a PC set by
    // the test.
    void program(std::initializer_list<std::uint8_t> bytes, std::uint16_t at = 0x1000) {
        for (std::uint8_t b : bytes) m.memory[at++] = b;
    }
};

struct StepCase {
    const char* name;
    std::vector<std::uint8_t> code;  // at 0x1000
    std::uint8_t a, x, y, p;
    // Written after the code and before the step. Many presets sit where a wrapped address must
    // land: LDX zp,Y with operand 0xFF and y = 2 reads 0x01, not 0x101, while LDA abs,Y from
    // 0xFFFF with y = 2 reads 0x0001.
    std::vector<std::pair<std::uint16_t, std::uint8_t>> memory;  // presets
    // An int, so that -1 lies outside the byte range and can mean no check. Cases that do not
    // touch a still give its value, which shows that it was left alone.
    int expectA;   // -1: not checked
    // In decimal mode Z comes from the binary sum, N and V from the sum before the high digit is
    // corrected. For 99+01 the binary sum is 0x9A, so Z stays clear although a becomes 0x00, and
    // the half-corrected 0xA0 sets N. For 58+46 with carry the half-corrected 0xA5 sets N and V,
    // and the final correction gives 0x05 with carry.
    int expectP;   // -1: not checked
    // A branch offset is signed and counts from the address after the two-byte instruction: 0x80
    // goes from 0x1002 back by 128 to 0x0F82, and 0xFE lands on the branch itself.
    int expectPc;
    // Only the listed addresses are compared; a stray write elsewhere would go unnoticed here.
    std::vector<std::pair<std::uint16_t, std::uint8_t>> expectMemory;
};

// Single letters let a case spell its flags as C | Z. The whole byte is compared, so a flag set by
// mistake fails as surely as one missing.
constexpr std::uint8_t C = kFlagCarry, Z = kFlagZero, D = kFlagDecimal, V = kFlagOverflow, N = kFlagNegative;

// Each row is one instruction on a fresh machine. For subtraction, carry set on entry means no
// borrow: 0x50-0xB0 leaves 0xA0 with carry clear, and V is set because 80 - (-80) = 160 does not
// fit a signed byte. Decimal 40-13 with carry clear takes one more and gives 26.
const StepCase kSteps[] = {
    // Shifts and rotates.
    {"ASL 0x80", {0x0A}, 0x80, 0, 0, 0, {}, 0x00, C | Z, 0x1001, {}},
    {"ASL zp", {0x06, 0x20}, 0, 0, 0, 0, {{0x20, 0x41}}, 0, N, 0x1002, {{0x20, 0x82}}},
    {"LSR 0x01", {0x4A}, 0x01, 0, 0, N, {}, 0x00, C | Z, 0x1001, {}},
    {"ROL with carry", {0x2A}, 0x80, 0, 0, C, {}, 0x01, C, 0x1001, {}},
    {"ROR with carry", {0x6A}, 0x01, 0, 0, C, {}, 0x80, C | N, 0x1001, {}},
    {"ROR abs,X", {0x7E, 0xFF, 0x20}, 0, 0x01, 0, 0, {{0x2100, 0x02}}, 0, 0, 0x1003, {{0x2100, 0x01}}},
    {"INC abs,X across a page", {0xFE, 0xFF, 0x20}, 0, 0x01, 0, 0, {{0x2100, 0x7F}}, 0, N, 0x1003, {{0x2100, 0x80}}},
    {"DEC zp to 0xFF", {0xC6, 0x30}, 0, 0, 0, 0, {{0x30, 0x00}}, 0, N, 0x1002, {{0x30, 0xFF}}},
    {"DEC zp,X wraps in page 0", {0xD6, 0xF0}, 0, 0x20, 0, 0, {{0x10, 0x01}}, 0, Z, 0x1002, {{0x10, 0x00}}},
    // Binary arithmetic with the true signed overflow.
    {"ADC 0x50+0xD0", {0x69, 0xD0}, 0x50, 0, 0, 0, {}, 0x20, C, 0x1002, {}},
    {"ADC 0x50+0x50", {0x69, 0x50}, 0x50, 0, 0, 0, {}, 0xA0, N | V, 0x1002, {}},
    {"ADC 0xFF+0x01", {0x69, 0x01}, 0xFF, 0, 0, 0, {}, 0x00, C | Z, 0x1002, {}},
    {"ADC 0x90+0x90", {0x69, 0x90}, 0x90, 0, 0, 0, {}, 0x20, C | V, 0x1002, {}},
    {"ADC with carry in", {0x69, 0x0F}, 0x70, 0, 0, C, {}, 0x80, N | V, 0x1002, {}},
    {"SBC 0x50-0x10", {0xE9, 0x10}, 0x50, 0, 0, C, {}, 0x40, C, 0x1002, {}},
    {"SBC 0x50-0xB0", {0xE9, 0xB0}, 0x50, 0, 0, C, {}, 0xA0, N | V, 0x1002, {}},
    {"SBC 0x00-0x01 borrows", {0xE9, 0x01}, 0x00, 0, 0, C, {}, 0xFF, N, 0x1002, {}},
    {"SBC 0x80-0x01", {0xE9, 0x01}, 0x80, 0, 0, C, {}, 0x7F, C | V, 0x1002, {}},
    // Decimal mode, NMOS.
    {"ADC BCD 09+01", {0x69, 0x01}, 0x09, 0, 0, D, {}, 0x10, D, 0x1002, {}},
    {"ADC BCD 99+01", {0x69, 0x01}, 0x99, 0, 0, D, {}, 0x00, D | C | N, 0x1002, {}},
    {"ADC BCD 50+50", {0x69, 0x50}, 0x50, 0, 0, D, {}, 0x00, D | C | N | V, 0x1002, {}},
    {"ADC BCD 00+00 sets Z", {0x69, 0x00}, 0x00, 0, 0, D, {}, 0x00, D | Z, 0x1002, {}},
    {"ADC BCD 58+46+C", {0x69, 0x46}, 0x58, 0, 0, D | C, {}, 0x05, D | C | N | V, 0x1002, {}},
    {"ADC BCD digits above 9", {0x69, 0x01}, 0x0F, 0, 0, D, {}, 0x16, D, 0x1002, {}},
    {"ADC BCD 99+99", {0x69, 0x99}, 0x99, 0, 0, D, {}, 0x98, D | C | V, 0x1002, {}},
    {"SBC BCD 10-01", {0xE9, 0x01}, 0x10, 0, 0, D | C, {}, 0x09, D | C, 0x1002, {}},
    {"SBC BCD 00-01", {0xE9, 0x01}, 0x00, 0, 0, D | C, {}, 0x99, D | N, 0x1002, {}},
    {"SBC BCD 46-12", {0xE9, 0x12}, 0x46, 0, 0, D | C, {}, 0x34, D | C, 0x1002, {}},
    {"SBC BCD 40-13 no carry", {0xE9, 0x13}, 0x40, 0, 0, D, {}, 0x26, D | C, 0x1002, {}},
    // Logic, compare, BIT.
    {"AND to zero", {0x29, 0x0F}, 0xF0, 0, 0, 0, {}, 0x00, Z, 0x1002, {}},
    {"ORA negative", {0x09, 0x80}, 0x01, 0, 0, 0, {}, 0x81, N, 0x1002, {}},
    {"EOR", {0x49, 0xFF}, 0x0F, 0, 0, 0, {}, 0xF0, N, 0x1002, {}},
    {"CMP less", {0xC9, 0x20}, 0x10, 0, 0, 0, {}, 0x10, N, 0x1002, {}},
    {"CMP equal", {0xC9, 0x10}, 0x10, 0, 0, 0, {}, 0x10, Z | C, 0x1002, {}},
    {"CPX greater", {0xE0, 0x01}, 0, 0x80, 0, 0, {}, 0, C, 0x1002, {}},
    {"CPY zp", {0xC4, 0x40}, 0, 0, 0x05, 0, {{0x40, 0x06}}, 0, N, 0x1002, {}},
    {"BIT", {0x24, 0x40}, 0x00, 0, 0, 0, {{0x40, 0xC0}}, 0x00, Z | N | V, 0x1002, {}},
    {"BIT keeps carry", {0x2C, 0x00, 0x20}, 0x01, 0, 0, C, {{0x2000, 0x01}}, 0x01, C, 0x1003, {}},
    // Loads, stores, transfers.
    {"LDA zp,X wraps in page 0", {0xB5, 0xF0}, 0, 0x20, 0, 0, {{0x10, 0x77}}, 0x77, 0, 0x1002, {}},
    {"LDX zp,Y wraps in page 0", {0xB6, 0xFF}, 0, 0, 0x02, 0, {{0x01, 0x80}}, 0, N, 0x1002, {}},
    {"LDA abs,X into the next page", {0xBD, 0xFF, 0x10}, 0, 0x01, 0, 0, {{0x1100, 0x42}}, 0x42, 0, 0x1003, {}},
    {"LDA abs,Y wraps at 64K", {0xB9, 0xFF, 0xFF}, 0, 0, 0x02, 0, {{0x0001, 0x55}}, 0x55, 0, 0x1003, {}},
    {"LDA (zp,X) pointer wraps in page 0", {0xA1, 0xFF}, 0, 0x00, 0, 0, {{0xFF, 0x34}, {0x00, 0x12}, {0x1234, 0x99}},
     0x99, N, 0x1002, {}},
    {"LDA (zp,X) index wraps", {0xA1, 0xF0}, 0, 0x10, 0, 0, {{0x00, 0x00}, {0x01, 0x30}, {0x3000, 0x01}}, 0x01, 0,
     0x1002, {}},
    {"LDA (zp),Y pointer from 0xFF and 0x00", {0xB1, 0xFF}, 0, 0, 0x01, 0,
     {{0xFF, 0x00}, {0x00, 0x20}, {0x2001, 0x66}}, 0x66, 0, 0x1002, {}},
    {"LDA (zp),Y wraps at 64K", {0xB1, 0x40}, 0, 0, 0x10, 0, {{0x40, 0xF8}, {0x41, 0xFF}, {0x0008, 0x3C}}, 0x3C, 0,
     0x1002, {}},
    {"STA (zp),Y", {0x91, 0x40}, 0xAB, 0, 0x05, 0, {{0x40, 0x00}, {0x41, 0x30}}, 0xAB, 0, 0x1002, {{0x3005, 0xAB}}},
    {"STA (zp,X)", {0x81, 0x3E}, 0xCD, 0x02, 0, 0, {{0x40, 0x10}, {0x41, 0x30}}, 0xCD, 0, 0x1002, {{0x3010, 0xCD}}},
    {"STX zp,Y", {0x96, 0xFE}, 0, 0x5A, 0x03, 0, {}, 0, 0, 0x1002, {{0x01, 0x5A}}},
    {"STY abs", {0x8C, 0x00, 0x30}, 0, 0, 0x11, 0, {}, 0, 0, 0x1003, {{0x3000, 0x11}}},
    {"STA keeps flags", {0x85, 0x20}, 0x00, 0, 0, N | C, {}, 0x00, N | C, 0x1002, {{0x20, 0x00}}},
    {"TAX sets N", {0xAA}, 0x90, 0, 0, 0, {}, 0x90, N, 0x1001, {}},
    {"TXA sets Z", {0x8A}, 0x12, 0, 0, 0, {}, 0x00, Z, 0x1001, {}},
    {"DEX wraps", {0xCA}, 0, 0x00, 0, 0, {}, 0, N, 0x1001, {}},
    {"INY wraps", {0xC8}, 0, 0, 0xFF, 0, {}, 0, Z, 0x1001, {}},
    // Flags.
    {"SEC", {0x38}, 0, 0, 0, D, {}, 0, D | C, 0x1001, {}},
    {"CLV", {0xB8}, 0, 0, 0, V | C, {}, 0, C, 0x1001, {}},
    {"CLD", {0xD8}, 0, 0, 0, D | N, {}, 0, N, 0x1001, {}},
    {"CLI", {0x58}, 0, 0, 0, kFlagInterrupt, {}, 0, 0, 0x1001, {}},
    // Branches and jumps.
    {"BNE taken backwards", {0xD0, 0xFE}, 0, 0, 0, 0, {}, -1, -1, 0x1000, {}},
    {"BNE not taken", {0xD0, 0xFE}, 0, 0, 0, Z, {}, -1, -1, 0x1002, {}},
    {"BCS forward", {0xB0, 0x10}, 0, 0, 0, C, {}, -1, -1, 0x1012, {}},
    {"BMI on N", {0x30, 0x7F}, 0, 0, 0, N, {}, -1, -1, 0x1081, {}},
    {"BVS on V", {0x70, 0x80}, 0, 0, 0, V, {}, -1, -1, 0x0F82, {}},
    {"BPL on clear N", {0x10, 0x02}, 0, 0, 0, 0, {}, -1, -1, 0x1004, {}},
    {"BVC", {0x50, 0x01}, 0, 0, 0, 0, {}, -1, -1, 0x1003, {}},
    {"JMP abs", {0x4C, 0x34, 0x12}, 0, 0, 0, 0, {}, -1, -1, 0x1234, {}},
    {"JMP (0x10FF) takes the high byte from 0x1100", {0x6C, 0xFF, 0x10}, 0, 0, 0, 0, {{0x10FF, 0x78}, {0x1100, 0x56}},
     -1, -1, 0x5678, {}},
    {"JMP (0xFFFF) wraps to 0x0000", {0x6C, 0xFF, 0xFF}, 0, 0, 0, 0, {{0xFFFF, 0x00}, {0x0000, 0x20}}, -1, -1, 0x2000,
     {}},
    {"BRK", {0x00}, 0, 0, 0, 0, {}, -1, 0, 0x0000, {}},
    {"NOP", {0xEA}, 0x12, 0, 0, C, {}, 0x12, C, 0x1001, {}},
};

class CpuStep : public Cpu, public ::testing::WithParamInterface<StepCase> {};

// Loads code, presets and registers, runs a single step and compares. PC needs no setting here,
// because SetUp has left it at 0x1000.
TEST_P(CpuStep, OneInstruction) {
    const StepCase& c = GetParam();
    for (std::size_t i = 0; i < c.code.size(); ++i) m.memory[0x1000 + i] = c.code[i];
    for (auto [address, value] : c.memory) m.memory[address] = value;
    m.a = c.a;
    m.x = c.x;
    m.y = c.y;
    m.p = c.p;
    stepInstruction();
    if (c.expectA >= 0) {
        EXPECT_EQ(m.a, c.expectA);
    }
    if (c.expectP >= 0) {
        EXPECT_EQ(m.p, c.expectP) << "P";
    }
    EXPECT_EQ(m.pc, c.expectPc);
    // No row pushes or pulls, and that includes BRK, which here only sends PC to 0x0000 and stores
    // no return address.
    EXPECT_EQ(m.s, 0xFF) << "no stack use expected";
    for (auto [address, value] : c.expectMemory) EXPECT_EQ(m.memory[address], value) << "memory " << address;
}

INSTANTIATE_TEST_SUITE_P(Operations, CpuStep, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // rest becomes an underscore. That can make two names equal, hence
                             // the index at the end: ASL 0x80 becomes ASL_0x80_0.
                             std::string name;
                             // The cast matters because std::isalnum is undefined for negative
                             // char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(info.index);
                         });

// The opcodes are picked by the interpreter's own table; DecodeTables is what shows that the table
// marks the right ones.
TEST_F(Cpu, UndefinedOpcodesAreOneByteNoOps) {
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (opcodeOperation[opcode] != NoOperation) continue;
        SCOPED_TRACE(opcode);
        // A reset for each opcode keeps one failure from spilling over into the next.
        resetMachine(44100);
        m.memory[0x1000] = static_cast<std::uint8_t>(opcode);
        // Bait for an opcode that is run after all: read as an operand, these bytes point to
        // 0x0010, which holds 0x55, or to 0x2010. A load would then show in a register and a store
        // in the memory comparison.
        m.memory[0x1001] = 0x10;
        m.memory[0x1002] = 0x20;
        m.memory[0x0010] = 0x55;
        // The registers all differ, so a transfer between them shows. s sits in the middle of its
        // range because at either end a push or a pull could leave it unmoved.
        m.a = 0x11; m.x = 0x22; m.y = 0x33; m.p = 0xC3; m.s = 0x80; m.pc = 0x1000;
        // Static, to keep 64 KB off the test's own stack.
        static std::uint8_t before[65536];
        std::memcpy(before, m.memory, sizeof before);
        stepInstruction();
        EXPECT_EQ(m.pc, 0x1001);
        EXPECT_EQ(m.a, 0x11);
        EXPECT_EQ(m.x, 0x22);
        EXPECT_EQ(m.y, 0x33);
        EXPECT_EQ(m.p, 0xC3);
        EXPECT_EQ(m.s, 0x80);
        EXPECT_EQ(std::memcmp(before, m.memory, sizeof before), 0);
    }
}

// With D set, 0x09 + 1 must still give 0x0A and not 0x10, and 0x09 shifted left must give 0x12 and
// not 0x18. Only ADC and SBC have decimal cases.
TEST_F(Cpu, DecimalFlagIsIgnoredByOtherOperations) {
    program({0xE8, 0x0A});  // INX, ASL A
    m.p = D;
    m.x = 0x09;
    m.a = 0x09;
    stepInstruction();
    stepInstruction();
    EXPECT_EQ(m.x, 0x0A);
    EXPECT_EQ(m.a, 0x12);
}

// s does not wrap as it would on the real processor. A push at 0x00 and a pull at 0xFF still
// access memory but leave s where it is.
TEST_F(Cpu, StackStopsAtItsEnds) {
    program({0x48, 0x48});  // PHA PHA
    m.s = 0x00;
    m.a = 0x5A;
    stepInstruction();
    EXPECT_EQ(m.memory[0x0100], 0x5A);
    EXPECT_EQ(m.s, 0x00);
    m.a = 0xA5;
    stepInstruction();
    // The second push lands on the same byte and overwrites the first, since s had nowhere to go.
    EXPECT_EQ(m.memory[0x0100], 0xA5);
    EXPECT_EQ(m.s, 0x00);

    program({0x68, 0x68}, 0x2000);  // PLA PLA
    m.pc = 0x2000;
    m.s = 0xFF;
    // Bit 7 is set so that the pull also has to raise N.
    m.memory[0x01FF] = 0x80;
    stepInstruction();
    EXPECT_EQ(m.a, 0x80);
    EXPECT_EQ(m.p & N, N);
    EXPECT_EQ(m.s, 0xFF);
    stepInstruction();
    // The second pull reads 0x01FF again instead of wrapping round to 0x0100.
    EXPECT_EQ(m.a, 0x80);
    EXPECT_EQ(m.s, 0xFF);
}

// The JSR occupies 0x1000 to 0x1002 and pushes 0x1002, the high byte first. RTS pulls that address
// and adds one, giving 0x1003; changing only one of the two would break every return.
TEST_F(Cpu, JsrPushesTheLastOperandByteAndRtsReturnsPastIt) {
    program({0x20, 0x00, 0x20});  // JSR $2000
    program({0x60}, 0x2000);      // RTS
    stepInstruction();
    EXPECT_EQ(m.pc, 0x2000);
    EXPECT_EQ(m.s, 0xFD);
    EXPECT_EQ(m.memory[0x01FF], 0x10);
    EXPECT_EQ(m.memory[0x01FE], 0x02);
    stepInstruction();
    EXPECT_EQ(m.pc, 0x1003);
    EXPECT_EQ(m.s, 0xFF);
}

// The processor itself pushes the two bits of 0x30 as set; here p = 0xC9 must reach the stack as
// it is.
TEST_F(Cpu, PhpPushesPUnchangedAndPlpTakesAllEightBits) {
    program({0x08, 0x28});  // PHP PLP
    m.p = 0xC9;
    stepInstruction();
    EXPECT_EQ(m.memory[0x01FF], 0xC9);
    // Swaps the stacked byte for one with just those two bits, to show that PLP masks nothing out.
    m.memory[0x01FF] = 0x30;
    stepInstruction();
    EXPECT_EQ(m.p, 0x30);
}

// x is 0 at the TXS, so a wrongly set Z would show.
TEST_F(Cpu, TxsSetsNoFlagsAndTsxDoes) {
    program({0x9A, 0xBA});  // TXS TSX
    m.x = 0x00;
    m.p = 0;
    stepInstruction();
    EXPECT_EQ(m.s, 0x00);
    EXPECT_EQ(m.p, 0);
    // Gives x another value, so the 0 found after TSX must have come from s.
    m.x = 0x55;
    stepInstruction();
    EXPECT_EQ(m.x, 0x00);
    EXPECT_EQ(m.p, Z);
}

// RTI acts like RTS here: it pulls two bytes, not three, and adds one, so 0x1233 on the stack
// leads to 0x1234.
TEST_F(Cpu, RtiDoesNotPullP) {
    program({0x40});
    m.s = 0xFD;
    m.memory[0x01FE] = 0x33;
    m.memory[0x01FF] = 0x12;
    m.p = C;
    stepInstruction();
    EXPECT_EQ(m.pc, 0x1234);
    EXPECT_EQ(m.p, C);
}

// 0xD405 is inside the window: the value goes to a voice register, and the memory byte behind it
// keeps its 0. 0xD800 is already outside and is stored as plain memory.
TEST_F(Cpu, WritesToTheSidWindowGoThroughTheSynthesizer) {
    program({0x8D, 0x05, 0xD4, 0x8D, 0x00, 0xD8});  // STA $D405, STA $D800
    m.a = 0x4B;
    stepInstruction();
    stepInstruction();
    EXPECT_EQ(m.memory[0xD405], 0x00);
    EXPECT_EQ(m.registers.voice[0].attackDecay, 0x4B);
    EXPECT_EQ(m.memory[0xD800], 0x4B);
}

// How a routine call ends.
struct CallCase {
    const char* name;
    std::vector<std::uint8_t> code;  // at 0x1000
    // Counts every instruction run, including the one that ends the call. JSR and RTS inside runs
    // JSR, INX, RTS, RTS, which makes 4.
    std::uint32_t steps;
    // A call is over once PC is 0x0000 or 0x0001; the two JMP cases count a single step, so
    // nothing is executed at those addresses.
    std::uint16_t endPc;
};
// In the loop, LDX runs once, DEX and BNE ten times each and RTS once, 22 in all. The offset 0xFD
// leads from 0x1005 back to the DEX at 0x1002.
const CallCase kCalls[] = {
    {"RTS alone", {0x60}, 1, 0x0001},
    {"RTI at the outermost level", {0x40}, 1, 0x0001},
    {"BRK", {0xEA, 0x00}, 2, 0x0000},
    {"JMP to 0x0000", {0x4C, 0x00, 0x00}, 1, 0x0000},
    {"JMP to 0x0001", {0x4C, 0x01, 0x00}, 1, 0x0001},
    {"JSR and RTS inside", {0x20, 0x04, 0x10, 0x60, 0xE8, 0x60}, 4, 0x0001},
    {"loop of ten", {0xA2, 0x0A, 0xCA, 0xD0, 0xFD, 0x60}, 1 + 20 + 1, 0x0001},
};

class CpuCall : public Cpu, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CpuCall, EndsTheCall) {
    const CallCase& c = GetParam();
    for (std::size_t i = 0; i < c.code.size(); ++i) m.memory[0x1000 + i] = c.code[i];
    // Leftovers that the call has to clear before the routine starts.
    m.x = 0x77;
    m.p = 0xFF;
    callRoutine(0x1000, 0x42);
    EXPECT_EQ(m.lastCallInstructions, c.steps);
    EXPECT_EQ(m.pc, c.endPc);
    // Tells a proper ending from a call stopped by the instruction limit.
    EXPECT_EQ(m.lastCallCutOff, 0);
    // The top two stack bytes are the outermost return address, 0x0000. An RTS there pulls it and
    // adds one, hence the ending at 0x0001. A JSR inside the routine must push below these bytes;
    // otherwise its own return address would show up here.
    EXPECT_EQ(m.memory[0x01FF], 0);
    EXPECT_EQ(m.memory[0x01FE], 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, CpuCall, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<CallCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             // No index is added, so names in kCalls must stay distinct once their
                             // other characters have become underscores.
                             return name;
                         });

// The routine is a bare RTS, which changes neither a, x, y nor p, so the values seen afterwards
// are those the call set. s is back at 0xFF because that RTS has pulled the outermost return
// address.
TEST_F(Cpu, CallSetsTheRegistersAtItsStart) {
    program({0x60});
    m.x = 9;
    m.y = 9;
    m.p = 0xFF;
    m.s = 0x10;
    callRoutine(0x1000, 0x42);
    EXPECT_EQ(m.a, 0x42);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
    EXPECT_EQ(m.p, 0);
    EXPECT_EQ(m.s, 0xFF);
}

TEST_F(Cpu, RoutineThatNeverReturnsIsCutOffAfterExactlyAMillionInstructions) {
    // The loop is three instructions long so that PC gives the limit away: one instruction fewer
    // would stop at 0x1000 and one more at 0x1002. It also shows that an undefined opcode counts
    // like any other, so a routine made of them cannot run forever.
    program({0x02, 0xEA, 0x4C, 0x00, 0x10});  // undefined, NOP, JMP $1000
    callRoutine(0x1000, 0);
    EXPECT_EQ(m.lastCallInstructions, kMaxRoutineInstructions);
    EXPECT_EQ(m.lastCallCutOff, 1);
    // 1,000,000 = 333,333 loops of three and one more: the undefined opcode.
    EXPECT_EQ(m.pc, 0x1001);
}

}  // namespace
