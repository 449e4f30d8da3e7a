// types.h - fixed-width integers and 16-bit register conversions.
//
// Everything that both targets compile includes this first. The conversions
// are the only place where a register word turns into a signed value or back,
// so 16-bit wrap-around is written once.
#ifndef PLATFORM_TYPES_H
#define PLATFORM_TYPES_H

#include <stdint.h>
#include <stddef.h>

#if !defined(PLATFORM_HOST) && !defined(PLATFORM_DOS)
#error "define PLATFORM_HOST or PLATFORM_DOS"
#endif

typedef uint8_t Flag;  // 0 or 1

// [SECTION] 16-bit register conversions
inline int16_t  WordToInt(uint16_t w) { return (int16_t)w; }         // FFFFh -> -1
inline uint16_t IntToWord(int16_t i) { return (uint16_t)i; }         // -1 -> FFFFh
inline uint8_t  LowByte(uint16_t w) { return (uint8_t)(w & 0xFF); }  // AL of AX
inline uint8_t  HighByte(uint16_t w) { return (uint8_t)(w >> 8); }   // AH of AX
inline uint16_t MakeWord(uint8_t hi, uint8_t lo) { return (uint16_t)((hi << 8) | lo); }
inline int16_t  Wrap16(int32_t v) { return (int16_t)(uint16_t)(uint32_t)v; }  // keep the low 16 bits

#endif
