#include "platform/db/journal_check.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::db {

namespace {

// The journal's format (the engine's pager): a header at offset 0 and again
// at sector boundaries, each followed by page records of the page number,
// the page's old content and a checksum.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr int kHeaderFields = 28; // magic, records, nonce, original pages, sector size, page size
constexpr std::uint32_t kRecordsToEnd = 0xffffffff;

// Offsets in the database's first page.
constexpr int kPageSizeAt = 16;
constexpr int kChangeCounterAt = 24;
constexpr int kPageCountAt = 28;
constexpr int kValidForAt = 92;
constexpr int kDatabaseHeaderSize = 100;
constexpr int kOwnBytes = 16; // bytes 0-15 may carry a signature of the program's own

std::uint32_t BigEndian(const unsigned char *bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8
           | std::uint32_t(bytes[3]);
}

bool PowerOfTwoIn(std::uint32_t value, std::uint32_t least, std::uint32_t most)
{
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// What the journal tells about the database it was written for.
struct JournalFacts {
    std::uint32_t pageSize = 0;
    std::uint32_t originalPages = 0;
    std::optional<std::vector<unsigned char>> firstPage; // the first page before the write
};

std::uint32_t Checksum(std::uint32_t nonce, const std::vector<unsigned char> &page)
{
    std::uint32_t sum = nonce;
    for (std::int64_t i = std::int64_t(page.size()) - 200; i > 0; i -= 200)
        sum += page[size_t(i)];
    return sum;
}

// Reads the journal the way the engine plays it; nothing when the engine
// would not play it.
std::optional<JournalFacts> ReadJournal(const ReadAt &journal, std::int64_t size)
{
    JournalFacts facts;
    std::uint32_t sectorSize = 0;
    std::int64_t offset = 0;
    bool first = true;
    while (true) {
        if (!first)
            offset = (offset + sectorSize - 1) / sectorSize * sectorSize;
        unsigned char header[kHeaderFields];
        if (offset + (first ? kHeaderFields : sectorSize) > size || !journal(offset, kHeaderFields, header))
            break;
        if (std::memcmp(header, kJournalMagic, sizeof kJournalMagic) != 0)
            break;
        std::uint32_t records = BigEndian(header + 8);
        const std::uint32_t nonce = BigEndian(header + 12);
        if (first) {
            facts.originalPages = BigEndian(header + 16);
            sectorSize = BigEndian(header + 20);
            facts.pageSize = BigEndian(header + 24);
            if (!PowerOfTwoIn(facts.pageSize, 512, 65536) || !PowerOfTwoIn(sectorSize, 32, 65536))
                return std::nullopt;
            if (records == kRecordsToEnd)
                records = std::uint32_t((size - sectorSize) / (facts.pageSize + 8));
        }
        first = false;
        offset += sectorSize;
        for (std::uint32_t i = 0; i < records; ++i) {
            const std::int64_t recordSize = std::int64_t(facts.pageSize) + 8;
            unsigned char number[4];
            if (offset + recordSize > size || !journal(offset, 4, number))
                return facts;
            const std::uint32_t page = BigEndian(number);
            if (page == 0)
                return facts;
            if (page == 1 && !facts.firstPage) {
                std::vector<unsigned char> image(facts.pageSize);
                unsigned char checksum[4];
                if (!journal(offset + 4, int(facts.pageSize), image.data())
                    || !journal(offset + 4 + facts.pageSize, 4, checksum))
                    return facts;
                if (BigEndian(checksum) != Checksum(nonce, image))
                    return facts; // the engine stops playing here
                facts.firstPage = std::move(image);
            }
            offset += recordSize;
        }
    }
    if (first)
        return std::nullopt;
    return facts;
}

} // namespace

bool JournalBelongsToDatabase(const ReadAt &journal, std::int64_t journalSize, const ReadAt &database)
{
    const std::optional<JournalFacts> facts = ReadJournal(journal, journalSize);
    if (!facts)
        return true; // not a journal the engine plays
    unsigned char header[kDatabaseHeaderSize];
    if (!database(0, kDatabaseHeaderSize, header))
        return false;
    const std::uint32_t rawPageSize = std::uint32_t(header[kPageSizeAt]) << 8 | header[kPageSizeAt + 1];
    const std::uint32_t pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    if (pageSize != facts->pageSize)
        return false;
    const std::uint32_t counter = BigEndian(header + kChangeCounterAt);
    if (facts->firstPage) {
        const unsigned char *before = facts->firstPage->data();
        const std::uint32_t counterBefore = BigEndian(before + kChangeCounterAt);
        if (counter == counterBefore + 1)
            return true; // the write had begun to rewrite the first page
        return counter == counterBefore
               && std::equal(header + kOwnBytes, header + kDatabaseHeaderSize, before + kOwnBytes);
    }
    if (BigEndian(header + kValidForAt) != counter)
        return true; // a page count the engine itself does not trust: nothing to compare
    return BigEndian(header + kPageCountAt) == facts->originalPages;
}

} // namespace platform::db
