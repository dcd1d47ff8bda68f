// The 6502 interpreter. Decoding is two table look-ups; operands are fetched
// by one dispatch on the addressing mode and executed by one dispatch on the
// operation. Since the decode tables are constant, both dispatches are
// resolved per opcode when the interpreter is compiled, and a routine call
// keeps the registers in a local copy while it runs.
#include "sid/sid_cpu.h"

#include "sid/sid_machine.h"

namespace sid {

// Row = high nibble of the opcode, column = low nibble.
// NoOperation (56) marks an undefined opcode.
constexpr std::uint8_t opcodeOperation[256] = {
    10, 34, 56, 56, 56, 34,  2, 56, 36, 34,  2, 56, 56, 34,  2, 56,  // 0x
     9, 34, 56, 56, 56, 34,  2, 56, 13, 34, 56, 56, 56, 34,  2, 56,  // 1x
    28,  1, 56, 56,  6,  1, 39, 56, 38,  1, 39, 56,  6,  1, 39, 56,  // 2x
     7,  1, 56, 56, 56,  1, 39, 56, 44,  1, 56, 56, 56,  1, 39, 56,  // 3x
    41, 23, 56, 56, 56, 23, 32, 56, 35, 23, 32, 56, 27, 23, 32, 56,  // 4x
    11, 23, 56, 56, 56, 23, 32, 56, 15, 23, 56, 56, 56, 23, 32, 56,  // 5x
    42,  0, 56, 56, 56,  0, 40, 56, 37,  0, 40, 56, 27,  0, 40, 56,  // 6x
    12,  0, 56, 56, 56,  0, 40, 56, 46,  0, 56, 56, 56,  0, 40, 56,  // 7x
    56, 47, 56, 56, 49, 47, 48, 56, 22, 56, 53, 56, 49, 47, 48, 56,  // 8x
     3, 47, 56, 56, 49, 47, 48, 56, 55, 47, 54, 56, 56, 47, 56, 56,  // 9x
    31, 29, 30, 56, 31, 29, 30, 56, 51, 29, 50, 56, 31, 29, 30, 56,  // Ax
     4, 29, 56, 56, 31, 29, 30, 56, 16, 29, 52, 56, 31, 29, 30, 56,  // Bx
    19, 17, 56, 56, 19, 17, 20, 56, 26, 17, 21, 56, 19, 17, 20, 56,  // Cx
     8, 17, 56, 56, 56, 17, 20, 56, 14, 17, 56, 56, 56, 17, 20, 56,  // Dx
    18, 43, 56, 56, 18, 43, 24, 56, 25, 43, 33, 56, 18, 43, 24, 56,  // Ex
     5, 43, 56, 56, 56, 43, 24, 56, 45, 43, 56, 56, 56, 43, 24, 56,  // Fx
};
// Undefined opcodes never consult their mode.
constexpr std::uint8_t opcodeMode[256] = {
     0,  9,  0,  0,  5,  5,  5,  0,  0,  1, 11,  0,  2,  2,  2,  0,  // 0x
    12, 10,  0,  0,  0,  6,  6,  0,  0,  4,  0,  0,  0,  3,  3,  0,  // 1x
     2,  9,  0,  0,  5,  5,  5,  0,  0,  1, 11,  0,  2,  2,  2,  0,  // 2x
    12, 10,  0,  0,  0,  6,  6,  0,  0,  4,  0,  0,  0,  3,  3,  0,  // 3x
     0,  9,  0,  0,  5,  5,  5,  0,  0,  1, 11,  0,  2,  2,  2,  0,  // 4x
    12, 10,  0,  0,  0,  6,  6,  0,  0,  4,  0,  0,  0,  3,  3,  0,  // 5x
     0,  9,  0,  0,  5,  5,  5,  0,  0,  1, 11,  0,  8,  2,  2,  0,  // 6x
    12, 10,  0,  0,  0,  6,  6,  0,  0,  4,  0,  0,  0,  3,  3,  0,  // 7x
     1,  9,  0,  0,  5,  5,  5,  0,  0,  1, 11,  0,  2,  2,  2,  0,  // 8x
    12, 10,  0,  0,  6,  6,  7,  0,  0,  4, 11,  0,  0,  3,  3,  0,  // 9x
     1,  9,  1,  0,  5,  5,  5,  0,  0,  1, 11,  0,  2,  2,  2,  0,  // Ax
    12, 10,  0,  0,  6,  6,  7,  0,  0,  4, 11,  0,  3,  3,  4,  0,  // Bx
     1,  9,  0,  0,  5,  5,  5,  0,  0,  1, 11,  0,  2,  2,  2,  0,  // Cx
    12, 10,  0,  0,  6,  6,  6,  0,  0,  4, 11,  0,  0,  3,  3,  0,  // Dx
     1,  9,  0,  0,  5,  5,  5,  0,  0,  1, 11,  0,  2,  2,  2,  0,  // Ex
    12, 10,  0,  0,  6,  6,  6,  0,  0,  4, 11,  0,  0,  3,  3,  0,  // Fx
};

namespace {

// Inlining is forced, beyond what the compiler would choose by size, because the op and mode
// constants chosen in step must reach the switches in execute and operandAddress to fold them
// away.
#define QV_INLINE inline __attribute__((always_inline))

// The registers while an instruction runs.
struct Registers {
    // s is the low byte of the stack address 0x0100 + s; p holds the kFlag bits. The 8-bit types
    // give the wrap-around that index arithmetic relies on.
    std::uint8_t a, x, y, s, p;
    std::uint16_t pc;
};

// The initialiser is positional, so its order must follow the fields of Registers.
QV_INLINE Registers loadRegisters() {
    const SidMachine& m = sidMachine;
    return {m.a, m.x, m.y, m.s, m.p, m.pc};
}
// Until this runs, the register fields in sidMachine are stale; memory writes, by contrast, take
// effect at once.
QV_INLINE void storeRegisters(const Registers& r) {
    SidMachine& m = sidMachine;
    m.a = r.a;
    m.x = r.x;
    m.y = r.y;
    m.s = r.s;
    m.p = r.p;
    m.pc = r.pc;
}

// kFlagNegative is 0x80, so bit 7 of v can be copied into P unshifted. The other flags keep their
// values.
QV_INLINE void setZN(Registers& r, std::uint8_t v) {
    r.p = static_cast<std::uint8_t>((r.p & ~(kFlagZero | kFlagNegative)) | (v == 0 ? kFlagZero : 0) | (v & 0x80));
}
QV_INLINE void setFlag(Registers& r, std::uint8_t flag, bool on) {
    r.p = static_cast<std::uint8_t>(on ? (r.p | flag) : (r.p & ~flag));
}
// PC is 16 bits wide and wraps from 0xFFFF to 0x0000.
QV_INLINE std::uint8_t fetchByte(Registers& r) { return readByte(r.pc++); }
// Two separate statements fix the order, low byte first; inside one expression the order of the
// two fetches would be unspecified. The bytes 34 12 give 0x1234.
QV_INLINE std::uint16_t fetchWord(Registers& r) {
    std::uint16_t lo = fetchByte(r);
    std::uint16_t hi = fetchByte(r);
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

// The byte is stored first, then S moves down. At S = 0 it stays there, so further pushes
// overwrite 0x0100.
QV_INLINE void push(Registers& r, std::uint8_t v) {
    writeByte(static_cast<std::uint16_t>(0x0100 + r.s), v);
    if (r.s != 0) --r.s;
}
// The mirror of push: S moves up first, then the byte is read. At 0xFF it stays, so further pulls
// read 0x01FF again.
QV_INLINE std::uint8_t pull(Registers& r) {
    if (r.s != 0xFF) ++r.s;
    return readByte(static_cast<std::uint16_t>(0x0100 + r.s));
}

// The effective address of a memory operand; moves PC past the operand bytes.
QV_INLINE std::uint16_t operandAddress(Registers& r, std::uint8_t mode) {
    switch (mode) {
    // The address of the operand byte itself, so that fetchOperand can read an immediate value
    // like any other memory operand.
    case Immediate: return r.pc++;
    case Absolute: return fetchWord(r);
    // The sum wraps at 16 bits: 0xFFF0 with X = 0x20 gives 0x0010.
    case AbsoluteX: return static_cast<std::uint16_t>(fetchWord(r) + r.x);
    case AbsoluteY: return static_cast<std::uint16_t>(fetchWord(r) + r.y);
    case ZeroPage: return fetchByte(r);
    // The cast to 8 bits keeps the indexed address in page zero: 0xF0 with X = 0x20 gives 0x0010,
    // not 0x0110.
    case ZeroPageX: return static_cast<std::uint8_t>(fetchByte(r) + r.x);
    case ZeroPageY: return static_cast<std::uint8_t>(fetchByte(r) + r.y);
    case IndirectX: {
        // X selects the pointer, and both the sum and the address of the high byte wrap inside
        // page zero. Operand 0xFE with X = 1 takes the low byte from 0xFF and the high byte from
        // 0x00.
        std::uint8_t t = static_cast<std::uint8_t>(fetchByte(r) + r.x);
        return static_cast<std::uint16_t>(readByte(t) | (readByte(static_cast<std::uint8_t>(t + 1)) << 8));
    }
    // Here the pointer is read first and Y is added to it with full 16-bit carry: a pointer of
    // 0x10F0 with Y = 0x20 gives 0x1110.
    case IndirectY: {
        std::uint8_t z = fetchByte(r);
        std::uint16_t pointer =
            static_cast<std::uint16_t>(readByte(z) | (readByte(static_cast<std::uint8_t>(z + 1)) << 8));
        return static_cast<std::uint16_t>(pointer + r.y);
    }
    // The remaining modes have no operand address here; callers filter them out before calling.
    default: return 0;
    }
}

// Immediate counts as a memory mode because its operand byte lies in the program. Indirect and
// Relative do not, since JMP and branch fetch their own operand bytes.
QV_INLINE bool isMemoryMode(std::uint8_t mode) {
    return mode != Implied && mode != Accumulator && mode != Indirect && mode != Relative;
}

// Call it once per instruction: each call in a memory mode moves PC past the operand bytes.
QV_INLINE std::uint8_t fetchOperand(Registers& r, std::uint8_t mode) {
    if (mode == Accumulator) return r.a;
    if (!isMemoryMode(mode)) return 0;
    return readByte(operandAddress(r, mode));
}

QV_INLINE void storeOperand(Registers& r, std::uint8_t mode, std::uint8_t value) {
    if (mode == Accumulator) {
        r.a = value;
        return;
    }
    // The decode tables pair no store with these modes. This return leaves PC where it is.
    if (mode == Implied || mode == Immediate || mode == Indirect || mode == Relative) return;
    writeByte(operandAddress(r, mode), value);
}

// Read-modify-write: fetch the operand and remember where it came from; the
// result goes back to the same place (memory for the absolute and zero-page
// modes, A for the accumulator mode).
struct RmwOperand {
    std::uint8_t value;
    std::uint16_t address;
};
// The address is kept because operandAddress moves PC; working it out again for the write would
// consume bytes of the next instruction.
QV_INLINE RmwOperand fetchRmw(Registers& r, std::uint8_t mode) {
    if (mode == Accumulator) return {r.a, 0};
    if (!isMemoryMode(mode)) return {0, 0};
    std::uint16_t address = operandAddress(r, mode);
    // The read comes from plain memory even at 0xD400..0xD7FF, while writeBack sends the result
    // for such an address to the synthesizer.
    return {readByte(address), address};
}
QV_INLINE void writeBack(Registers& r, std::uint8_t mode, std::uint16_t address, std::uint8_t value) {
    switch (mode) {
    case Accumulator: r.a = value; break;
    case Absolute:
    case AbsoluteX:
    case ZeroPage:
    case ZeroPageX: writeByte(address, value); break;
    default: break;
    }
}

QV_INLINE void branch(Registers& r, bool condition) {
    // The offset is fetched whether or not the branch is taken, so PC ends up past the instruction
    // either way. It counts from there: a branch at 0x1000 with offset 0xFB (-5) goes to 0x0FFD.
    std::int8_t offset = static_cast<std::int8_t>(fetchByte(r));
    if (condition) r.pc = static_cast<std::uint16_t>(r.pc + offset);
}

// A subtraction that keeps only the flags; carry set means no borrow. For 0x10 against 0x20 the
// difference is 0xF0, so N is set and Z and C are clear. V is left alone.
QV_INLINE void compare(Registers& r, std::uint8_t reg, std::uint8_t v) {
    setFlag(r, kFlagZero, reg == v);
    setFlag(r, kFlagNegative, (static_cast<std::uint8_t>(reg - v) & 0x80) != 0);
    setFlag(r, kFlagCarry, reg >= v);
}

// Binary addition of A, v and carry, with the true signed overflow.
QV_INLINE void addBinary(Registers& r, std::uint8_t v) {
    unsigned a = r.a;
    // kFlagCarry is bit 0, so the masked flag is already the 0 or 1 to add. It must be read before
    // the next line replaces it.
    unsigned s = a + v + (r.p & kFlagCarry);
    setFlag(r, kFlagCarry, s > 0xFF);
    // Overflow means both inputs share a sign that the result lacks: 0x50 + 0x50 = 0xA0 sets V,
    // while 0x50 + 0xD0 cannot.
    setFlag(r, kFlagOverflow, ((~(a ^ v)) & (a ^ s) & 0x80) != 0);
    r.a = static_cast<std::uint8_t>(s);
    setZN(r, r.a);
}

// NMOS decimal addition: Z from the binary sum, N and V after the low-digit
// adjustment, C and A from the fully adjusted result.
QV_INLINE void addDecimal(Registers& r, std::uint8_t v) {
    unsigned a = r.a;
    unsigned carry = r.p & kFlagCarry;
    // Z can differ from what A ends up holding: 0x99 + 0x01 is 0x9A in binary, so Z is clear
    // although A becomes 0x00.
    unsigned binary = (a + v + carry) & 0xFF;
    unsigned low = (a & 0x0F) + (v & 0x0F) + carry;
    // A low digit past 9 is corrected and passes one ten upwards. For 0x58 + 0x46, low is 0x0E and
    // becomes 0x14, which makes sum 0xA4.
    if (low >= 0x0A) low = ((low + 0x06) & 0x0F) + 0x10;
    unsigned sum = (a & 0xF0) + (v & 0xF0) + low;
    setFlag(r, kFlagZero, binary == 0);
    setFlag(r, kFlagNegative, (sum & 0x80) != 0);
    setFlag(r, kFlagOverflow, ((~(a ^ v)) & (a ^ sum) & 0x80) != 0);
    // This must follow the N and V lines, which need the sum before the high digit is corrected.
    // Continuing the example, 0xA4 becomes 0x104: carry is set and A is 0x04, for 58 + 46 = 104.
    if (sum >= 0xA0) sum += 0x60;
    setFlag(r, kFlagCarry, sum >= 0x100);
    r.a = static_cast<std::uint8_t>(sum);
}

// NMOS decimal subtraction: the flags as in binary mode, only A adjusted.
QV_INLINE void subtractDecimal(Registers& r, std::uint8_t v) {
    int a = r.a;
    int borrow = (r.p & kFlagCarry) ? 0 : 1;
    int low = (a & 0x0F) - (v & 0x0F) - borrow;
    // A negative low digit is corrected and borrows one ten. For 0x42 - 0x15 without borrow, low
    // goes from -3 to -9, and 0x30 - 9 leaves 0x27.
    if (low < 0) low = ((low - 0x06) & 0x0F) - 0x10;
    int result = (a & 0xF0) - (v & 0xF0) + low;
    // The same correction for the high digit: 0x10 - 0x20 gives -0x10, then -0x70, whose low byte
    // is 0x90.
    if (result < 0) result -= 0x60;
    // This call overwrites A and the carry, so both were read above, and the decimal result is
    // stored after it.
    addBinary(r, static_cast<std::uint8_t>(v ^ 0xFF));  // flags
    r.a = static_cast<std::uint8_t>(result & 0xFF);
}

// One operation in one addressing mode.
QV_INLINE void execute(Registers& r, const std::uint8_t op, const std::uint8_t mode) {
    switch (op) {
    case ADC: {
        std::uint8_t v = fetchOperand(r, mode);
        // The decimal flag belongs to the running tune, so this choice stays a run-time test even
        // though op and mode are constants.
        if (r.p & kFlagDecimal)
            addDecimal(r, v);
        else
            addBinary(r, v);
        break;
    }
    // Subtraction adds the complement: A - v - (1 - C) equals A + ~v + C in 8 bits. With A = 5, v
    // = 3 and C = 1 the sum is 0x102, so A is 2 and carry stays set for no borrow.
    case SBC: {
        std::uint8_t v = fetchOperand(r, mode);
        if (r.p & kFlagDecimal)
            subtractDecimal(r, v);
        else
            addBinary(r, static_cast<std::uint8_t>(v ^ 0xFF));
        break;
    }
    case AND: r.a &= fetchOperand(r, mode); setZN(r, r.a); break;
    case ORA: r.a |= fetchOperand(r, mode); setZN(r, r.a); break;
    case EOR: r.a ^= fetchOperand(r, mode); setZN(r, r.a); break;
    case ASL: {
        RmwOperand o = fetchRmw(r, mode);
        // Carry takes the bit that the shift is about to drop.
        setFlag(r, kFlagCarry, (o.value & 0x80) != 0);
        std::uint8_t v = static_cast<std::uint8_t>(o.value << 1);
        writeBack(r, mode, o.address, v);
        setZN(r, v);
        break;
    }
    case LSR: {
        RmwOperand o = fetchRmw(r, mode);
        setFlag(r, kFlagCarry, (o.value & 0x01) != 0);
        std::uint8_t v = static_cast<std::uint8_t>(o.value >> 1);
        writeBack(r, mode, o.address, v);
        setZN(r, v);
        break;
    }
    case ROL: {
        RmwOperand o = fetchRmw(r, mode);
        // The old carry is saved before the next line replaces it, because it becomes bit 0 of the
        // result. 0x80 with carry set rotates to 0x01 with carry set.
        std::uint8_t k = r.p & kFlagCarry;
        setFlag(r, kFlagCarry, (o.value & 0x80) != 0);
        std::uint8_t v = static_cast<std::uint8_t>((o.value << 1) | k);
        writeBack(r, mode, o.address, v);
        setZN(r, v);
        break;
    }
    case ROR: {
        RmwOperand o = fetchRmw(r, mode);
        std::uint8_t k = r.p & kFlagCarry;
        setFlag(r, kFlagCarry, (o.value & 0x01) != 0);
        // The old carry enters at bit 7: 0x01 with carry set becomes 0x80, and carry is set again
        // from the old bit 0.
        std::uint8_t v = static_cast<std::uint8_t>((o.value >> 1) | (k << 7));
        writeBack(r, mode, o.address, v);
        setZN(r, v);
        break;
    }
    // INC and DEC leave carry alone, so a multi-byte count has to test Z: 0xFF + 1 stores 0x00 and
    // sets Z.
    case INC: {
        RmwOperand o = fetchRmw(r, mode);
        std::uint8_t v = static_cast<std::uint8_t>(o.value + 1);
        writeBack(r, mode, o.address, v);
        setZN(r, v);
        break;
    }
    case DEC: {
        RmwOperand o = fetchRmw(r, mode);
        std::uint8_t v = static_cast<std::uint8_t>(o.value - 1);
        writeBack(r, mode, o.address, v);
        setZN(r, v);
        break;
    }
    case INX: ++r.x; setZN(r, r.x); break;
    case INY: ++r.y; setZN(r, r.y); break;
    case DEX: --r.x; setZN(r, r.x); break;
    case DEY: --r.y; setZN(r, r.y); break;
    case CMP: compare(r, r.a, fetchOperand(r, mode)); break;
    case CPX: compare(r, r.x, fetchOperand(r, mode)); break;
    case CPY: compare(r, r.y, fetchOperand(r, mode)); break;
    // Only Z comes from the AND with A. N and V are bits 7 and 6 of the operand itself, and A is
    // unchanged.
    case BIT: {
        std::uint8_t v = fetchOperand(r, mode);
        setFlag(r, kFlagZero, (r.a & v) == 0);
        setFlag(r, kFlagNegative, (v & 0x80) != 0);
        setFlag(r, kFlagOverflow, (v & 0x40) != 0);
        break;
    }
    case LDA: r.a = fetchOperand(r, mode); setZN(r, r.a); break;
    case LDX: r.x = fetchOperand(r, mode); setZN(r, r.x); break;
    case LDY: r.y = fetchOperand(r, mode); setZN(r, r.y); break;
    case STA: storeOperand(r, mode, r.a); break;
    case STX: storeOperand(r, mode, r.x); break;
    case STY: storeOperand(r, mode, r.y); break;
    case TAX: r.x = r.a; setZN(r, r.x); break;
    case TAY: r.y = r.a; setZN(r, r.y); break;
    case TXA: r.a = r.x; setZN(r, r.a); break;
    case TYA: r.a = r.y; setZN(r, r.a); break;
    case TSX: r.x = r.s; setZN(r, r.x); break;
    // Unlike the other transfers, this one sets no flags.
    case TXS: r.s = r.x; break;
    case PHA: push(r, r.a); break;
    case PHP: push(r, r.p); break;
    case PLA: r.a = pull(r); setZN(r, r.a); break;
    case PLP: r.p = pull(r); break;
    case BCC: branch(r, (r.p & kFlagCarry) == 0); break;
    case BCS: branch(r, (r.p & kFlagCarry) != 0); break;
    case BEQ: branch(r, (r.p & kFlagZero) != 0); break;
    case BNE: branch(r, (r.p & kFlagZero) == 0); break;
    case BMI: branch(r, (r.p & kFlagNegative) != 0); break;
    case BPL: branch(r, (r.p & kFlagNegative) == 0); break;
    case BVC: branch(r, (r.p & kFlagOverflow) == 0); break;
    case BVS: branch(r, (r.p & kFlagOverflow) != 0); break;
    case CLC: setFlag(r, kFlagCarry, false); break;
    case CLD: setFlag(r, kFlagDecimal, false); break;
    // The interrupt flag is merely recorded; step does not consult it.
    case CLI: setFlag(r, kFlagInterrupt, false); break;
    case CLV: setFlag(r, kFlagOverflow, false); break;
    case SEC: setFlag(r, kFlagCarry, true); break;
    case SED: setFlag(r, kFlagDecimal, true); break;
    case SEI: setFlag(r, kFlagInterrupt, true); break;
    // Both forms fetch a word here; in the indirect form that word is the address of the target,
    // not the target.
    case JMP: {
        std::uint16_t t = fetchWord(r);
        if (mode == Indirect)
            r.pc = static_cast<std::uint16_t>(readByte(t) | (readByte(static_cast<std::uint16_t>(t + 1)) << 8));
        else
            r.pc = t;
        break;
    }
    case JSR: {
        // PC is at the first operand byte, so PC + 1 is the last byte of the JSR; RTS adds the
        // missing 1. A JSR at 0x1000 pushes 0x1002 and the return goes to 0x1003. The high byte is
        // pushed first so that pull yields the low byte first.
        std::uint16_t ret = static_cast<std::uint16_t>(r.pc + 1);
        std::uint16_t target = fetchWord(r);
        push(r, static_cast<std::uint8_t>(ret >> 8));
        push(r, static_cast<std::uint8_t>(ret));
        r.pc = target;
        break;
    }
    case RTS:
    case RTI: {
        std::uint16_t lo = pull(r);
        std::uint16_t hi = pull(r);
        // The two zero bytes pushed by callRoutine give PC = 1 here, which ends its loop.
        r.pc = static_cast<std::uint16_t>((lo | (hi << 8)) + 1);
        break;
    }
    // PC = 0 meets the end condition of callRoutine at any subroutine depth.
    case BRK: r.pc = 0; break;
    case NOP: break;
    default: break;  // an undefined opcode: a one-byte no-op
    }
}

// One instruction at PC. Each case is one opcode, its operation and mode
// taken from the decode tables when this is compiled.
QV_INLINE void step(Registers& r) {
    // The fetch leaves PC at the first operand byte, where the operand helpers expect it.
    const std::uint8_t opcode = fetchByte(r);
    switch (opcode) {
#define QV_OPCODE(n) \
    case n: execute(r, opcodeOperation[n], opcodeMode[n]); break;
#define QV_ROW(h)                                                                                             \
    QV_OPCODE(h + 0x0) QV_OPCODE(h + 0x1) QV_OPCODE(h + 0x2) QV_OPCODE(h + 0x3) QV_OPCODE(h + 0x4)          \
    QV_OPCODE(h + 0x5) QV_OPCODE(h + 0x6) QV_OPCODE(h + 0x7) QV_OPCODE(h + 0x8) QV_OPCODE(h + 0x9)          \
    QV_OPCODE(h + 0xA) QV_OPCODE(h + 0xB) QV_OPCODE(h + 0xC) QV_OPCODE(h + 0xD) QV_OPCODE(h + 0xE)          \
    QV_OPCODE(h + 0xF)
        // Sixteen rows of sixteen cases cover every byte value, so the switch needs no default.
        QV_ROW(0x00) QV_ROW(0x10) QV_ROW(0x20) QV_ROW(0x30) QV_ROW(0x40) QV_ROW(0x50) QV_ROW(0x60) QV_ROW(0x70)
        QV_ROW(0x80) QV_ROW(0x90) QV_ROW(0xA0) QV_ROW(0xB0) QV_ROW(0xC0) QV_ROW(0xD0) QV_ROW(0xE0) QV_ROW(0xF0)
#undef QV_ROW
#undef QV_OPCODE
    }
}

}  // namespace

// S = 0xFF is the empty stack, and PC = 0 is a value that callRoutine treats as returned.
void resetProcessor() {
    SidMachine& m = sidMachine;
    m.a = m.x = m.y = m.p = 0;
    m.s = 0xFF;
    m.pc = 0;
}

// Runs on the registers kept in sidMachine and leaves the lastCall fields alone, unlike
// callRoutine.
void stepInstruction() {
    Registers r = loadRegisters();
    step(r);
    storeRegisters(r);
}

void callRoutine(std::uint16_t address, std::uint8_t a) {
    // Each call starts from fresh registers, with decimal mode off and an empty stack; whatever
    // the previous call left in sidMachine is ignored.
    Registers r{a, 0, 0, 0xFF, 0, address};
    // The return address for the outermost level: zeros at 0x01FF and 0x01FE.
    push(r, 0);
    push(r, 0);
    std::uint32_t steps = 0;
    // An address of 0 or 1 runs no instruction at all. The step limit ends a routine that loops
    // forever.
    while (r.pc > 1 && steps < kMaxRoutineInstructions) {
        step(r);
        ++steps;
    }
    storeRegisters(r);
    sidMachine.lastCallInstructions = steps;
    // PC decides, not the count: a routine that returns on the very last allowed instruction is
    // not marked as cut off.
    sidMachine.lastCallCutOff = r.pc > 1 ? 1 : 0;
}

}  // namespace sid
