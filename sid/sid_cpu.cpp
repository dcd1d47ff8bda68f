// The 6502 interpreter. Decoding is two table look-ups; operands are fetched
// by one dispatch on the addressing mode and executed by one dispatch on the
// operation.
#include "sid/sid_cpu.h"

#include "sid/sid_machine.h"

// Row = high nibble of the opcode, column = low nibble.
// NoOperation (56) marks an undefined opcode.
const std::uint8_t opcodeOperation[256] = {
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
const std::uint8_t opcodeMode[256] = {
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

SidMachine& m = sidMachine;

inline void setZN(std::uint8_t r) {
    m.p = static_cast<std::uint8_t>((m.p & ~(kFlagZero | kFlagNegative)) | (r == 0 ? kFlagZero : 0) | (r & 0x80));
}
inline void setFlag(std::uint8_t flag, bool on) {
    m.p = static_cast<std::uint8_t>(on ? (m.p | flag) : (m.p & ~flag));
}
inline std::uint8_t fetchByte() { return readByte(m.pc++); }
inline std::uint16_t fetchWord() {
    std::uint16_t lo = fetchByte();
    std::uint16_t hi = fetchByte();
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

// The effective address of a memory operand; moves PC past the operand bytes.
inline std::uint16_t operandAddress(std::uint8_t mode) {
    switch (mode) {
    case Immediate: return m.pc++;
    case Absolute: return fetchWord();
    case AbsoluteX: return static_cast<std::uint16_t>(fetchWord() + m.x);
    case AbsoluteY: return static_cast<std::uint16_t>(fetchWord() + m.y);
    case ZeroPage: return fetchByte();
    case ZeroPageX: return static_cast<std::uint8_t>(fetchByte() + m.x);
    case ZeroPageY: return static_cast<std::uint8_t>(fetchByte() + m.y);
    case IndirectX: {
        std::uint8_t t = static_cast<std::uint8_t>(fetchByte() + m.x);
        return static_cast<std::uint16_t>(readByte(t) | (readByte(static_cast<std::uint8_t>(t + 1)) << 8));
    }
    case IndirectY: {
        std::uint8_t z = fetchByte();
        std::uint16_t pointer = static_cast<std::uint16_t>(readByte(z) | (readByte(static_cast<std::uint8_t>(z + 1)) << 8));
        return static_cast<std::uint16_t>(pointer + m.y);
    }
    default: return 0;
    }
}

inline bool isMemoryMode(std::uint8_t mode) {
    return mode != Implied && mode != Accumulator && mode != Indirect && mode != Relative;
}

inline std::uint8_t fetchOperand(std::uint8_t mode) {
    if (mode == Accumulator) return m.a;
    if (!isMemoryMode(mode)) return 0;
    return readByte(operandAddress(mode));
}

inline void storeOperand(std::uint8_t mode, std::uint8_t value) {
    if (mode == Accumulator) {
        m.a = value;
        return;
    }
    if (mode == Implied || mode == Immediate || mode == Indirect || mode == Relative) return;
    writeByte(operandAddress(mode), value);
}

// Read-modify-write: fetch the operand, remember where it came from.
struct RmwOperand {
    std::uint8_t value;
    std::uint16_t address;
};
inline RmwOperand fetchRmw(std::uint8_t mode) {
    if (mode == Accumulator) return {m.a, 0};
    if (!isMemoryMode(mode)) return {0, 0};
    std::uint16_t address = operandAddress(mode);
    return {readByte(address), address};
}
inline void writeBack(std::uint8_t mode, std::uint16_t address, std::uint8_t value) {
    switch (mode) {
    case Accumulator: m.a = value; break;
    case Absolute:
    case AbsoluteX:
    case ZeroPage:
    case ZeroPageX: writeByte(address, value); break;
    default: break;
    }
}

inline void branch(bool condition) {
    std::int8_t offset = static_cast<std::int8_t>(fetchByte());
    if (condition) m.pc = static_cast<std::uint16_t>(m.pc + offset);
}

inline void compare(std::uint8_t r, std::uint8_t v) {
    setFlag(kFlagZero, r == v);
    setFlag(kFlagNegative, (static_cast<std::uint8_t>(r - v) & 0x80) != 0);
    setFlag(kFlagCarry, r >= v);
}

// Binary addition of A, v and carry, with the true signed overflow.
inline void addBinary(std::uint8_t v) {
    unsigned a = m.a;
    unsigned s = a + v + (m.p & kFlagCarry);
    setFlag(kFlagCarry, s > 0xFF);
    setFlag(kFlagOverflow, ((~(a ^ v)) & (a ^ s) & 0x80) != 0);
    m.a = static_cast<std::uint8_t>(s);
    setZN(m.a);
}

// NMOS decimal addition: Z from the binary sum, N and V after the low-digit
// adjustment, C and A from the fully adjusted result.
inline void addDecimal(std::uint8_t v) {
    unsigned a = m.a;
    unsigned carry = m.p & kFlagCarry;
    unsigned binary = (a + v + carry) & 0xFF;
    unsigned low = (a & 0x0F) + (v & 0x0F) + carry;
    if (low >= 0x0A) low = ((low + 0x06) & 0x0F) + 0x10;
    unsigned sum = (a & 0xF0) + (v & 0xF0) + low;
    setFlag(kFlagZero, binary == 0);
    setFlag(kFlagNegative, (sum & 0x80) != 0);
    setFlag(kFlagOverflow, ((~(a ^ v)) & (a ^ sum) & 0x80) != 0);
    if (sum >= 0xA0) sum += 0x60;
    setFlag(kFlagCarry, sum >= 0x100);
    m.a = static_cast<std::uint8_t>(sum);
}

// NMOS decimal subtraction: the flags as in binary mode, only A adjusted.
inline void subtractDecimal(std::uint8_t v) {
    int a = m.a;
    int borrow = (m.p & kFlagCarry) ? 0 : 1;
    int low = (a & 0x0F) - (v & 0x0F) - borrow;
    if (low < 0) low = ((low - 0x06) & 0x0F) - 0x10;
    int result = (a & 0xF0) - (v & 0xF0) + low;
    if (result < 0) result -= 0x60;
    addBinary(static_cast<std::uint8_t>(v ^ 0xFF));  // flags
    m.a = static_cast<std::uint8_t>(result & 0xFF);
}

}  // namespace

void pushByte(std::uint8_t v) {
    writeByte(static_cast<std::uint16_t>(0x0100 + m.s), v);
    if (m.s != 0) --m.s;
}

std::uint8_t pullByte() {
    if (m.s != 0xFF) ++m.s;
    return readByte(static_cast<std::uint16_t>(0x0100 + m.s));
}

void resetProcessor() {
    m.a = m.x = m.y = m.p = 0;
    m.s = 0xFF;
    m.pc = 0;
}

void stepInstruction() {
    const std::uint8_t opcode = fetchByte();
    const std::uint8_t mode = opcodeMode[opcode];
    const std::uint8_t op = opcodeOperation[opcode];
    switch (op) {
    case ADC: {
        std::uint8_t v = fetchOperand(mode);
        if (m.p & kFlagDecimal)
            addDecimal(v);
        else
            addBinary(v);
        break;
    }
    case SBC: {
        std::uint8_t v = fetchOperand(mode);
        if (m.p & kFlagDecimal)
            subtractDecimal(v);
        else
            addBinary(static_cast<std::uint8_t>(v ^ 0xFF));
        break;
    }
    case AND: m.a &= fetchOperand(mode); setZN(m.a); break;
    case ORA: m.a |= fetchOperand(mode); setZN(m.a); break;
    case EOR: m.a ^= fetchOperand(mode); setZN(m.a); break;
    case ASL: {
        RmwOperand o = fetchRmw(mode);
        setFlag(kFlagCarry, (o.value & 0x80) != 0);
        std::uint8_t r = static_cast<std::uint8_t>(o.value << 1);
        writeBack(mode, o.address, r);
        setZN(r);
        break;
    }
    case LSR: {
        RmwOperand o = fetchRmw(mode);
        setFlag(kFlagCarry, (o.value & 0x01) != 0);
        std::uint8_t r = static_cast<std::uint8_t>(o.value >> 1);
        writeBack(mode, o.address, r);
        setZN(r);
        break;
    }
    case ROL: {
        RmwOperand o = fetchRmw(mode);
        std::uint8_t k = m.p & kFlagCarry;
        setFlag(kFlagCarry, (o.value & 0x80) != 0);
        std::uint8_t r = static_cast<std::uint8_t>((o.value << 1) | k);
        writeBack(mode, o.address, r);
        setZN(r);
        break;
    }
    case ROR: {
        RmwOperand o = fetchRmw(mode);
        std::uint8_t k = m.p & kFlagCarry;
        setFlag(kFlagCarry, (o.value & 0x01) != 0);
        std::uint8_t r = static_cast<std::uint8_t>((o.value >> 1) | (k << 7));
        writeBack(mode, o.address, r);
        setZN(r);
        break;
    }
    case INC: {
        RmwOperand o = fetchRmw(mode);
        std::uint8_t r = static_cast<std::uint8_t>(o.value + 1);
        writeBack(mode, o.address, r);
        setZN(r);
        break;
    }
    case DEC: {
        RmwOperand o = fetchRmw(mode);
        std::uint8_t r = static_cast<std::uint8_t>(o.value - 1);
        writeBack(mode, o.address, r);
        setZN(r);
        break;
    }
    case INX: ++m.x; setZN(m.x); break;
    case INY: ++m.y; setZN(m.y); break;
    case DEX: --m.x; setZN(m.x); break;
    case DEY: --m.y; setZN(m.y); break;
    case CMP: compare(m.a, fetchOperand(mode)); break;
    case CPX: compare(m.x, fetchOperand(mode)); break;
    case CPY: compare(m.y, fetchOperand(mode)); break;
    case BIT: {
        std::uint8_t v = fetchOperand(mode);
        setFlag(kFlagZero, (m.a & v) == 0);
        setFlag(kFlagNegative, (v & 0x80) != 0);
        setFlag(kFlagOverflow, (v & 0x40) != 0);
        break;
    }
    case LDA: m.a = fetchOperand(mode); setZN(m.a); break;
    case LDX: m.x = fetchOperand(mode); setZN(m.x); break;
    case LDY: m.y = fetchOperand(mode); setZN(m.y); break;
    case STA: storeOperand(mode, m.a); break;
    case STX: storeOperand(mode, m.x); break;
    case STY: storeOperand(mode, m.y); break;
    case TAX: m.x = m.a; setZN(m.x); break;
    case TAY: m.y = m.a; setZN(m.y); break;
    case TXA: m.a = m.x; setZN(m.a); break;
    case TYA: m.a = m.y; setZN(m.a); break;
    case TSX: m.x = m.s; setZN(m.x); break;
    case TXS: m.s = m.x; break;
    case PHA: pushByte(m.a); break;
    case PHP: pushByte(m.p); break;
    case PLA: m.a = pullByte(); setZN(m.a); break;
    case PLP: m.p = pullByte(); break;
    case BCC: branch((m.p & kFlagCarry) == 0); break;
    case BCS: branch((m.p & kFlagCarry) != 0); break;
    case BEQ: branch((m.p & kFlagZero) != 0); break;
    case BNE: branch((m.p & kFlagZero) == 0); break;
    case BMI: branch((m.p & kFlagNegative) != 0); break;
    case BPL: branch((m.p & kFlagNegative) == 0); break;
    case BVC: branch((m.p & kFlagOverflow) == 0); break;
    case BVS: branch((m.p & kFlagOverflow) != 0); break;
    case CLC: setFlag(kFlagCarry, false); break;
    case CLD: setFlag(kFlagDecimal, false); break;
    case CLI: setFlag(kFlagInterrupt, false); break;
    case CLV: setFlag(kFlagOverflow, false); break;
    case SEC: setFlag(kFlagCarry, true); break;
    case SED: setFlag(kFlagDecimal, true); break;
    case SEI: setFlag(kFlagInterrupt, true); break;
    case JMP: {
        std::uint16_t t = fetchWord();
        if (mode == Indirect)
            m.pc = static_cast<std::uint16_t>(readByte(t) | (readByte(static_cast<std::uint16_t>(t + 1)) << 8));
        else
            m.pc = t;
        break;
    }
    case JSR: {
        std::uint16_t r = static_cast<std::uint16_t>(m.pc + 1);
        std::uint16_t target = fetchWord();
        pushByte(static_cast<std::uint8_t>(r >> 8));
        pushByte(static_cast<std::uint8_t>(r));
        m.pc = target;
        break;
    }
    case RTS:
    case RTI: {
        std::uint16_t lo = pullByte();
        std::uint16_t hi = pullByte();
        m.pc = static_cast<std::uint16_t>((lo | (hi << 8)) + 1);
        break;
    }
    case BRK: m.pc = 0; break;
    case NOP: break;
    default: break;  // an undefined opcode: a one-byte no-op
    }
}

void callRoutine(std::uint16_t address, std::uint8_t a) {
    m.a = a;
    m.x = 0;
    m.y = 0;
    m.p = 0;
    m.s = 0xFF;
    m.pc = address;
    pushByte(0);
    pushByte(0);
    std::uint32_t steps = 0;
    while (m.pc > 1 && steps < kMaxRoutineInstructions) {
        stepInstruction();
        ++steps;
    }
    m.lastCallInstructions = steps;
    m.lastCallCutOff = m.pc > 1 ? 1 : 0;
}
