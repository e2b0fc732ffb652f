#include "platform/engine/store/SqliteWal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// The log's layout, as SQLite's file format documents it: a 32-byte header, then
// frames of a 24-byte header and one page each. Header fields are big-endian.
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;
// The low bit of the magic says the checksums read big-endian words.
constexpr std::uint32_t kMagicBigEndianBit = 1;
constexpr std::uint32_t kFormatVersion = 3007000;
constexpr std::uint32_t kMinPageSize = 512;
constexpr std::uint32_t kMaxPageSize = 65536;
// Bytes of the header and of a frame header that the checksums cover.
constexpr std::size_t kHeaderChecksummed = 24;
constexpr std::size_t kFrameHeaderChecksummed = 8;
constexpr std::size_t kPageSizeOffset = 8;
constexpr std::size_t kSaltOffset = 16;

struct Checksum {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool operator==(const Checksum&) const = default;
};

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24U) | (std::uint32_t{bytes[1]} << 16U) |
           (std::uint32_t{bytes[2]} << 8U) | std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[3]} << 24U) | (std::uint32_t{bytes[2]} << 16U) |
           (std::uint32_t{bytes[1]} << 8U) | std::uint32_t{bytes[0]};
}

// SQLite's running checksum over pairs of 32-bit words; `count` is a multiple of 8.
Checksum Continue(Checksum sum, const unsigned char* bytes, std::size_t count, bool bigEndian) {
    for (std::size_t at = 0; at < count; at += 2 * sizeof(std::uint32_t)) {
        const std::uint32_t x0 = bigEndian ? BigEndian(bytes + at) : LittleEndian(bytes + at);
        const std::uint32_t x1 = bigEndian ? BigEndian(bytes + at + sizeof(std::uint32_t))
                                           : LittleEndian(bytes + at + sizeof(std::uint32_t));
        sum.first += x0 + sum.second;
        sum.second += x1 + sum.first;
    }
    return sum;
}

Checksum StoredAt(const unsigned char* bytes) {
    return {BigEndian(bytes), BigEndian(bytes + sizeof(std::uint32_t))};
}

struct Frame {
    bool saltsMatch = false;
    bool commits = false;  // the last frame of a committed change
    bool reads = false;    // salts match and the checksum holds, counted from the one before
    Checksum stored;
};

// The index SQLite keeps beside a log ("-shm") opens with two copies of a header that
// records, among others, how many frames of the log are committed and the log's salts.
// It is SQLite's own layout (struct WalIndexHdr, unchanged since logs exist, since
// every version must share it); its numbers are in the machine's byte order.
constexpr std::size_t kIndexHeaderBytes = 48;
constexpr std::size_t kIndexChecksummed = 40;
constexpr std::size_t kIndexVersionOffset = 0;
constexpr std::size_t kIndexInitOffset = 12;
constexpr std::size_t kIndexFramesOffset = 16;
constexpr std::size_t kIndexSaltOffset = 32;
constexpr std::size_t kSaltBytes = 8;

std::uint32_t Native(const unsigned char* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

using IndexHeader = std::array<unsigned char, kIndexHeaderBytes>;

// The index's header when it is whole and settled: a header being written shows as
// two copies that differ.
std::optional<IndexHeader> ReadIndexHeader(const std::filesystem::path& indexPath) {
    std::ifstream in(indexPath, std::ios::binary);
    std::array<unsigned char, 2 * kIndexHeaderBytes> index{};
    if (!in.read(reinterpret_cast<char*>(index.data()),
                 static_cast<std::streamsize>(index.size()))) {
        return std::nullopt;
    }
    const unsigned char* first = index.data();
    const unsigned char* second = index.data() + kIndexHeaderBytes;
    if (std::memcmp(first, second, kIndexHeaderBytes) != 0 ||
        Native(first + kIndexVersionOffset) != kFormatVersion || first[kIndexInitOffset] != 1) {
        return std::nullopt;
    }
    const bool nativeIsBigEndian = std::endian::native == std::endian::big;
    if (Continue({}, first, kIndexChecksummed, nativeIsBigEndian) !=
        Checksum{Native(first + kIndexChecksummed),
                 Native(first + kIndexChecksummed + sizeof(std::uint32_t))}) {
        return std::nullopt;
    }
    IndexHeader header{};
    std::memcpy(header.data(), first, kIndexHeaderBytes);
    return header;
}

// How many frames the index says were committed to the log: none when it has no
// settled header, when the header belongs to another pass over the log (other salts;
// `logSalts` is null for a log that is empty and has none), or when it changed while
// the log was read, which only a live writer does.
std::optional<std::uint32_t> CommittedFramesKnown(const std::optional<IndexHeader>& before,
                                                  const std::filesystem::path& indexPath,
                                                  const unsigned char* logSalts) {
    if (!before || ReadIndexHeader(indexPath) != before) {
        return std::nullopt;
    }
    if (logSalts != nullptr &&
        std::memcmp(before->data() + kIndexSaltOffset, logSalts, kSaltBytes) != 0) {
        return std::nullopt;
    }
    return Native(before->data() + kIndexFramesOffset);
}

}  // namespace

std::optional<std::string> SqliteWal::FindDamage(const std::filesystem::path& databaseFile) {
    std::filesystem::path walPath = databaseFile;
    walPath += "-wal";
    std::filesystem::path indexPath = databaseFile;
    indexPath += "-shm";
    // The index is read before the log and again after it: a writer only ever says it
    // committed frames once they are in the log.
    const std::optional<IndexHeader> indexBefore = ReadIndexHeader(indexPath);
    std::error_code error;
    if (!std::filesystem::exists(walPath, error)) {
        // A closing connection removes the index before the log, never the other way.
        const std::optional<std::uint32_t> known =
            CommittedFramesKnown(indexBefore, indexPath, nullptr);
        if (known && *known > 0) {
            return fmt::format("its log is missing, but {} frames were committed to it", *known);
        }
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(walPath, error)) {
        return std::nullopt;
    }
    std::ifstream in(walPath, std::ios::binary);
    const std::vector<unsigned char> log{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    if (log.empty()) {
        // The salts cannot be matched against a log that is gone: any frame known to
        // have been committed to it is lost.
        const std::optional<std::uint32_t> known =
            CommittedFramesKnown(indexBefore, indexPath, nullptr);
        if (known && *known > 0) {
            return fmt::format("its log is empty, but {} frames were committed to it", *known);
        }
        return std::nullopt;
    }
    if (log.size() < kHeaderBytes) {
        return fmt::format("its log is {} bytes, shorter than a log's header", log.size());
    }
    const std::uint32_t magic = BigEndian(log.data());
    const std::uint32_t pageSize = BigEndian(log.data() + kPageSizeOffset);
    const bool pageSizeValid =
        pageSize >= kMinPageSize && pageSize <= kMaxPageSize && (pageSize & (pageSize - 1)) == 0;
    if ((magic & ~kMagicBigEndianBit) != kMagic || BigEndian(log.data() + 4) != kFormatVersion ||
        !pageSizeValid) {
        return std::string("its log does not start with a log's header");
    }
    const bool bigEndian = (magic & kMagicBigEndianBit) != 0;
    const Checksum headerSum = StoredAt(log.data() + kHeaderChecksummed);
    if (Continue({}, log.data(), kHeaderChecksummed, bigEndian) != headerSum) {
        return std::string("its log's header does not read");
    }

    // A killed writer may leave part of a frame at the end: only whole frames count.
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    const std::size_t frames = (log.size() - kHeaderBytes) / frameBytes;
    const std::uint32_t salt1 = BigEndian(log.data() + kSaltOffset);
    const std::uint32_t salt2 = BigEndian(log.data() + kSaltOffset + sizeof(std::uint32_t));
    Checksum previous = headerSum;
    std::optional<std::size_t> firstUnread;
    std::size_t committed = 0;  // frames up to the last commit that reads
    for (std::size_t index = 0; index < frames; ++index) {
        const unsigned char* at = log.data() + kHeaderBytes + index * frameBytes;
        Frame frame;
        frame.saltsMatch = BigEndian(at + 8) == salt1 && BigEndian(at + 12) == salt2;
        frame.commits = BigEndian(at + 4) != 0;
        frame.stored = StoredAt(at + 16);
        Checksum sum = Continue(previous, at, kFrameHeaderChecksummed, bigEndian);
        sum = Continue(sum, at + kFrameHeaderBytes, pageSize, bigEndian);
        frame.reads = frame.saltsMatch && BigEndian(at) != 0 && sum == frame.stored;
        // Frames of an older pass over the log carry other salts: what is left of
        // them was folded into the database before this pass began.
        if (!frame.reads && !firstUnread) {
            firstUnread = index;
        }
        if (!firstUnread && frame.commits) {
            committed = index + 1;
        }
        if (firstUnread && index > *firstUnread && frame.saltsMatch && frame.commits) {
            return fmt::format("frame {} of its log does not read, and committed changes follow it",
                               *firstUnread + 1);
        }
        previous = frame.stored;
    }
    const std::optional<std::uint32_t> known =
        CommittedFramesKnown(indexBefore, indexPath, log.data() + kSaltOffset);
    if (known && *known > committed) {
        return fmt::format("its log holds {} of the {} frames committed to it", committed, *known);
    }
    return std::nullopt;
}

}  // namespace engine
