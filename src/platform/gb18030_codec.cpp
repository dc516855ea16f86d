/*
 * Converts between UTF-16 text and GB18030 with the generated tables. ASCII is one byte, two-byte
 * codes go by position in kTwoByte, BMP four-byte codes go through kFourByteRuns, and
 * supplementary characters are computed from kSupplementaryFirstIndex. Encode looks each BMP
 * character up in a table built once from both sources. Decode reads bytes left to right, and a
 * byte that starts no valid sequence becomes U+FFFD and is passed over alone.
 */
#include "platform/gb18030_codec.h"

#include "platform/gb18030_tables.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gb18030 {

namespace tables = gb18030_tables;

namespace {

constexpr int kTrailsPerLead = 190;
constexpr std::uint32_t kSupplementaryFirstIndex = 189000; // 0x90308130
constexpr char16_t kReplacement = 0xFFFD;

// The number of a four-byte code counted from 0x81308130.
std::uint32_t FourByteIndex(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4)
{
    // The bytes range over 0x81..0xFE, 0x30..0x39, 0x81..0xFE and 0x30..0x39, so the number is
    // mixed-radix 126·10·126·10: 0x81308131 gives 1 and 0x81308230 gives 10.
    return ((std::uint32_t(b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
}

void AppendFourBytes(QByteArray &out, std::uint32_t index)
{
    char b[4];
    // The inverse of FourByteIndex, computed last byte first: 10 gives 0x81 0x30 0x82 0x30.
    b[3] = char(0x30 + index % 10);
    index /= 10;
    b[2] = char(0x81 + index % 126);
    index /= 126;
    b[1] = char(0x30 + index % 10);
    index /= 10;
    b[0] = char(0x81 + index);
    out.append(b, 4);
}

// Each BMP character's code: two bytes in the low 16 bits, or a four-byte
// code's number with kFourBytes set; 0 for none.
constexpr std::uint32_t kTwoBytes = 1u << 30;
constexpr std::uint32_t kFourBytes = 1u << 31;

const std::array<std::uint32_t, 0x10000> &EncodingTable()
{
    // Built once on first use with 65 536 entries on the heap. An entry already set is kept, so
    // each character gets the first code that decodes to it, with two-byte codes before four-byte
    // ones.
    static const std::unique_ptr<std::array<std::uint32_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<std::uint32_t, 0x10000>>();
        t->fill(0);
        for (std::size_t i = 0; i < tables::kTwoByteCount; ++i) {
            const char16_t c = tables::kTwoByte[i];
            if (c == 0 || (*t)[c] != 0)
                continue;
            // Trail numbers 0..62 map to bytes 0x40..0x7E and 63..189 to 0x80..0xFE, skipping
            // 0x7F: entry 190 is 0x82 0x40, and entry 63 is 0x81 0x80.
            const std::uint32_t trail = i % kTrailsPerLead;
            const std::uint32_t lead = 0x81 + std::uint32_t(i / kTrailsPerLead);
            (*t)[c] = kTwoBytes | lead << 8 | (0x40 + trail + (trail >= 0x3F ? 1 : 0));
        }
        for (std::size_t r = 0; r < tables::kFourByteRunCount; ++r) {
            const tables::FourByteRun &run = tables::kFourByteRuns[r];
            for (std::uint32_t k = 0; k < run.length; ++k) {
                std::uint32_t &code = (*t)[char16_t(run.firstChar + k)];
                if (code == 0)
                    code = kFourBytes | (run.firstIndex + k);
            }
        }
        return t;
    }();
    return *table;
}

// The BMP character of a four-byte code's number, or U+FFFD.
char16_t FourByteCharacter(std::uint32_t index)
{
    // A linear search over the runs; a number that no run covers reads as U+FFFD.
    for (std::size_t r = 0; r < tables::kFourByteRunCount; ++r) {
        const tables::FourByteRun &run = tables::kFourByteRuns[r];
        if (index >= run.firstIndex && index < std::uint32_t(run.firstIndex) + run.length)
            return char16_t(run.firstChar + (index - run.firstIndex));
    }
    return kReplacement;
}

bool IsLead(std::uint8_t b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool IsDigit(std::uint8_t b)
{
    return b >= 0x30 && b <= 0x39;
}

} // namespace

QByteArray Encode(QStringView text)
{
    const auto &table = EncodingTable();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        // Only a complete surrogate pair is encoded arithmetically. A lone surrogate falls through
        // to the table, and a character without an entry gets kSubstitute.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t full = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            AppendFourBytes(out, kSupplementaryFirstIndex + (full - 0x10000));
            ++i;
            continue;
        }
        const std::uint32_t code = table[c];
        if (code & kTwoBytes) {
            out.append(char(code >> 8 & 0xFF));
            out.append(char(code & 0xFF));
        } else if (code & kFourBytes) {
            AppendFourBytes(out, code & ~kFourBytes);
        } else {
            out.append(tables::kSubstitute);
        }
    }
    return out;
}

QString Decode(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto at = [&](qsizetype i) { return std::uint8_t(bytes[i]); };
    for (qsizetype i = 0; i < bytes.size();) {
        const std::uint8_t b1 = at(i);
        if (b1 < 0x80) {
            out.append(QChar(b1));
            ++i;
            continue;
        }
        // A byte of 0x80 or 0xFF, or a lead byte that ends the input, starts no code.
        if (!IsLead(b1) || i + 1 >= bytes.size()) {
            out.append(QChar(kReplacement));
            ++i;
            continue;
        }
        const std::uint8_t b2 = at(i + 1);
        if ((b2 >= 0x40 && b2 <= 0x7E) || (b2 >= 0x80 && b2 <= 0xFE)) {
            // Uses the same trail numbering as the encoding table, minus one above 0x7F: 0x81 0x80
            // is entry 63.
            const std::size_t index = std::size_t(b1 - 0x81) * kTrailsPerLead + (b2 - 0x40) - (b2 >= 0x80 ? 1 : 0);
            const char16_t c = tables::kTwoByte[index];
            out.append(QChar(c != 0 ? c : kReplacement));
            i += 2;
            continue;
        }
        if (IsDigit(b2) && i + 3 < bytes.size() && IsLead(at(i + 2)) && IsDigit(at(i + 3))) {
            const std::uint32_t index = FourByteIndex(b1, b2, at(i + 2), at(i + 3));
            // Numbers from kSupplementaryFirstIndex up to that of U+10FFFF are supplementary
            // characters, written as a surrogate pair; all other numbers are looked up among the
            // BMP runs.
            if (index >= kSupplementaryFirstIndex && index - kSupplementaryFirstIndex <= 0x10FFFF - 0x10000) {
                const char32_t full = char32_t(0x10000 + (index - kSupplementaryFirstIndex));
                out.append(QChar(QChar::highSurrogate(full)));
                out.append(QChar(QChar::lowSurrogate(full)));
            } else {
                out.append(QChar(FourByteCharacter(index)));
            }
            i += 4;
            continue;
        }
        // Only the lead byte is consumed, so the byte after it is read again as a fresh start, and
        // an ASCII character there is kept.
        out.append(QChar(kReplacement));
        ++i;
    }
    return out;
}

} // namespace platform::gb18030
