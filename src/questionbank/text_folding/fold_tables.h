#pragma once

// Character tables of the lookup's text folding, generated from ICU's
// transforms when the program is built (fold_tables_gen.cpp).

#include <cstddef>

namespace questionbank::fold_tables {

// The block the tables cover: CJK unified ideographs, extension A included.
inline constexpr char16_t kFirst = 0x3400;
inline constexpr char16_t kLast = 0x9FFF;

struct SimplifiedPair {
    char16_t traditional;
    char16_t simplified;
};
// Sorted by the traditional character; characters not listed stay as they are.
extern const SimplifiedPair kSimplified[];
extern const std::size_t kSimplifiedCount;

// kInitials[c - kFirst]: the first letter of the character's pinyin, or '.'.
extern const char kInitials[];

} // namespace questionbank::fold_tables
