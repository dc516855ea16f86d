#pragma once

#include <cstddef>
#include <cstdint>

// GB18030's mapping as ICU has it, computed when the program is built
// (tools/gb18030_tables_gen.cpp) for the builds whose Qt has no GB18030 codec.
namespace platform::gb18030_tables {

// Two-byte codes: lead byte 0x81..0xFE, trail byte 0x40..0x7E or 0x80..0xFE,
// 190 trail bytes per lead byte. 0 where ICU maps the code to nothing.
inline constexpr std::size_t kTwoByteCount = 126 * 190;
extern const char16_t kTwoByte[kTwoByteCount];

// Four-byte codes for the Basic Multilingual Plane, 0x81308130..0x8431A439,
// numbered from 0 in byte order: runs of consecutive numbers that stand for
// consecutive characters.
struct FourByteRun {
    std::uint16_t firstIndex;
    char16_t firstChar;
    std::uint16_t length;
};
extern const FourByteRun kFourByteRuns[];
extern const std::size_t kFourByteRunCount;

// Encoding takes, for each character, the first code that decodes to it
// (two-byte codes before four-byte ones); the generator checks that this is
// the code ICU writes.

// The byte ICU writes for a character it cannot encode (a lone surrogate).
extern const char kSubstitute;

} // namespace platform::gb18030_tables
