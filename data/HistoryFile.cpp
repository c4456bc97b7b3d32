/*
 * Turns a history of counter snapshots into one checksummed block of bytes and back, and loads it
 * from its file. The first and the newest snapshot are stored whole, and each one after the first
 * also as a block of changes against the one before it. EncodeChanges makes such a block and
 * ApplyChanges replays it, so blocks must be applied in order, starting from the first snapshot.
 * Decoding checks the header before the body and leaves the change blocks as views into the input,
 * which therefore has to outlive them; LoadHistory keeps the buffer or the mapping with the data
 * for that reason.
 */
#include "data/HistoryFile.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "data/Checksum.h"

namespace {

constexpr std::array<std::uint8_t, 8> Magic = {'R', 'A', 'N', 'K', 'H', 'I', 'S', 0x1A};
// One bit for each of the six counters, bit k for counter k. ApplyChanges refuses a flag byte with
// bits outside these and GoneFlag.
constexpr std::uint8_t CounterFlags = 0x3F;
// 64 bits at 7 bits a byte need 10 bytes.
constexpr std::size_t MaxVarintBytes = 10;
constexpr std::size_t MaxNameLength = 36;

// Folds the sign into the lowest bit, so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. The right shift by 63 gives all ones for a negative value and zero
// otherwise.
std::uint64_t ZigZag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
  // The lowest bit decides whether all bits are flipped back: 3 gives 1 ^ -1 = -2.
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

/// Appends to a byte vector through a raw pointer, room taken ahead in large steps.
class Writer {
 public:
  // The size of Bytes_ is the room taken; Size_ counts the bytes really written.
  explicit Writer(std::size_t expected) { Bytes_.resize(expected); }

  /// REQUIRES: Room(n) taken for what is put after it.
  void Room(std::size_t n) {
    // Growing may move the buffer, so a pointer got from At() is no longer valid after a call that
    // takes more room.
    if (Bytes_.size() - Size_ < n) Bytes_.resize(std::max(Bytes_.size() * 2, Size_ + n));
  }
  // Lowest 7 bits first, the high bit set on every byte but the last: 300 is written as AC 02.
  void Varint(std::uint64_t value) {
    // Asks for the longest number whatever the value, so a buffer meant to be filled without
    // growing needs that much to spare at its end.
    Room(MaxVarintBytes);
    std::uint8_t* out = Bytes_.data() + Size_;
    while (value >= 0x80) {
      *out++ = static_cast<std::uint8_t>(value | 0x80);
      value >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(value);
    Size_ = static_cast<std::size_t>(out - Bytes_.data());
  }
  void Signed(std::int64_t value) { Varint(ZigZag(value)); }
  void Byte(std::uint8_t value) {
    Room(1);
    Bytes_[Size_++] = value;
  }
  void Append(std::span<const std::uint8_t> bytes) {
    Room(bytes.size());
    std::copy(bytes.begin(), bytes.end(), Bytes_.begin() + static_cast<std::ptrdiff_t>(Size_));
    Size_ += bytes.size();
  }
  std::size_t Size() const { return Size_; }
  /// Counts count bytes written at At(Size()). REQUIRES: Room(count) taken.
  void Skip(std::size_t count) { Size_ += count; }
  std::uint8_t* At(std::size_t offset) { return Bytes_.data() + offset; }
  std::vector<std::uint8_t> Take() && {
    // Cuts off the room that was taken but not written.
    Bytes_.resize(Size_);
    return std::move(Bytes_);
  }

 private:
  std::vector<std::uint8_t> Bytes_;
  std::size_t Size_ = 0;
};

/// Reads numbers from bytes; any shortfall or value out of range fails, with why.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes)
      : At_(bytes.data()), End_(bytes.data() + bytes.size()) {}

  bool Varint(std::uint64_t& value) {
    value = 0;
    // Both loops accept the same numbers; they differ only in whether the end is checked at each
    // byte.
    if (static_cast<std::size_t>(End_ - At_) >= MaxVarintBytes) {
      // Room for the longest number: no check of the end for each byte.
      for (int shift = 0; shift < 70; shift += 7) {
        const std::uint8_t byte = *At_++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return true;
      }
      return Fail("a number is too long");
    }
    for (int shift = 0; shift < 70; shift += 7) {
      if (At_ == End_) return Fail("it ends in the middle of a number");
      const std::uint8_t byte = *At_++;
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return Fail("a number is too long");
  }

  /// A count of items of at least one byte each, at most limit.
  bool Count(std::uint64_t& value, std::uint64_t limit) {
    if (!Varint(value)) return false;
    // Items take at least a byte each, so a count above Left() cannot be met. Checking it here
    // keeps a damaged count from making the caller allocate a huge table.
    if (value > limit || value > Left()) return Fail("a count is larger than the file");
    return true;
  }

  // Reads a difference and adds it to base: base 100 and a stored 3, which is -2, give 98. On
  // failure out keeps its value.
  bool Counter(std::int64_t base, std::int32_t& out) {
    std::uint64_t raw = 0;
    if (!Varint(raw)) return false;
    const std::int64_t value = base + UnZigZag(raw);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      return Fail("a counter is out of range");
    }
    out = static_cast<std::int32_t>(value);
    return true;
  }

  bool Byte(std::uint8_t& value) {
    if (At_ == End_) return Fail("it ends in the middle of a change");
    value = *At_++;
    return true;
  }

  bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) {
    if (Left() < count) return Fail("it ends in the middle of a name or an entry");
    out = {At_, count};
    At_ += count;
    return true;
  }

  /// The name number after previous (-1 before the first) from its stored gap.
  bool NameNumber(std::int64_t previous, std::size_t names, std::uint32_t& number) {
    std::uint64_t gap = 0;
    if (!Varint(gap)) return false;
    // The gap is tested alone first, so that the sum after it cannot wrap around. With previous 4,
    // a gap of 2 means number 7.
    if (gap >= names || static_cast<std::uint64_t>(previous + 1) + gap >= names) {
      return Fail("a snapshot names a user that is not listed");
    }
    number = static_cast<std::uint32_t>(static_cast<std::uint64_t>(previous + 1) + gap);
    return true;
  }

  std::size_t Left() const { return static_cast<std::size_t>(End_ - At_); }
  const std::uint8_t* Position() const { return At_; }
  /// REQUIRES: count <= Left().
  void Skip(std::size_t count) { At_ += count; }
  // Returns false so that a check can record its reason and leave in one statement.
  bool Fail(std::string why) {
    Why = std::move(why);
    return false;
  }
  std::string Why;

 private:
  const std::uint8_t* At_;
  const std::uint8_t* End_;
};

/// The longest entry: a gap and the six counters, each a varint.
constexpr std::size_t MaxEntryBytes = (1 + CounterCount) * MaxVarintBytes;

// The same coding as Writer::Varint, but through a bare pointer; the caller must have taken the
// room. Returns the position behind the number.
std::uint8_t* PutVarintAt(std::uint8_t* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(value);
  return out;
}

std::size_t VarintSize(std::uint64_t value) {
  // 7 bits a byte, at least one byte: no loop, as it is asked for every counter of a snapshot.
  return (static_cast<std::size_t>(std::bit_width(value | 1)) + 6) / 7;
}

/// A varint with room for the longest behind it; ~0 when it runs on for too long.
std::uint64_t VarintAt(const std::uint8_t*& in) {
  std::uint64_t value = 0;
  for (int shift = 0; shift < 70; shift += 7) {
    const std::uint8_t byte = *in++;
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
  // This value is above any possible name number and above 32 bits, so the range checks in
  // ReadEntries reject it without a test of their own.
  return ~std::uint64_t{0};
}

std::size_t EntryCount(const SnapshotTable& table) {
  std::size_t count = 0;
  // Adding up works as a count because Present holds 0 or 1 for each name.
  for (const std::uint8_t present : table.Present) count += present;
  return count;
}

/// The bytes PutEntries writes for table: the file is laid out in room taken once, exactly.
std::size_t EntriesSize(const SnapshotTable& table) {
  // Has to follow PutEntries step by step, since that function writes without checking the room.
  std::size_t bytes = VarintSize(EntryCount(table));
  std::int64_t previous = -1;
  for (std::size_t n = 0; n < table.Present.size(); ++n) {
    if (table.Present[n] == 0) continue;
    // The gap is the number of names skipped: entries for names 2 and 5 are stored with gaps 2 and
    // 2.
    bytes += VarintSize(static_cast<std::uint64_t>(static_cast<std::int64_t>(n) - previous - 1));
    previous = static_cast<std::int64_t>(n);
    for (const std::int32_t counter : table.Values[n]) bytes += VarintSize(ZigZag(counter));
  }
  return bytes;
}

/// Writes table's entries, size bytes (EntriesSize) in all.
void PutEntries(Writer& out, const SnapshotTable& table, std::size_t size) {
  const std::size_t count = EntryCount(table);
  out.Varint(count);
  // All the room at once, then written through a local pointer: the bytes written may alias
  // anything, which would make every access to the writer's own state a load.
  out.Room(size);
  // Taken only after the room is there, as growing could have moved the buffer.
  std::uint8_t* const start = out.At(out.Size());
  std::uint8_t* at = start;
  std::int64_t previous = -1;
  const std::size_t names = table.Present.size();
  const std::uint8_t* present = table.Present.data();
  const Counters* values = table.Values.data();
  for (std::size_t n = 0; n < names; ++n) {
    if (present[n] == 0) continue;
    at = PutVarintAt(at, static_cast<std::uint64_t>(static_cast<std::int64_t>(n) - previous - 1));
    previous = static_cast<std::int64_t>(n);
    for (const std::int32_t counter : values[n]) at = PutVarintAt(at, ZigZag(counter));
  }
  // The writer knows nothing of bytes written through the pointer until its size is moved on here.
  out.Skip(static_cast<std::size_t>(at - start));
}

/// The entries of a whole snapshot into table, sized for names.
bool ReadEntries(Reader& in, std::size_t names, SnapshotTable& table) {
  std::uint64_t count = 0;
  if (!in.Count(count, names)) return false;
  // Tables cover every name, so a name without an entry reads as absent with zero counters.
  table.Present.assign(names, 0);
  table.Values.assign(names, Counters{});
  std::uint8_t* const present = table.Present.data();
  Counters* const values = table.Values.data();
  std::int64_t previous = -1;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t gap = 0;
    std::uint64_t raw[CounterCount];
    if (in.Left() >= MaxEntryBytes) {
      // Room for the longest entry: no check of the end for each byte.
      const std::uint8_t* at = in.Position();
      gap = VarintAt(at);
      for (std::uint64_t& value : raw) value = VarintAt(at);
      // The position moves only now, past the gap and all counters together.
      in.Skip(static_cast<std::size_t>(at - in.Position()));
    } else {
      if (!in.Varint(gap)) return false;
      for (std::uint64_t& value : raw) {
        if (!in.Varint(value)) return false;
      }
    }
    const std::uint64_t n = static_cast<std::uint64_t>(previous + 1) + gap;
    // The gap is tested as well as the sum because the sum can wrap: after name 4, a gap of ~0
    // would come out as name 4 again.
    if (gap >= names || n >= names) return in.Fail("a snapshot names a user that is not listed");
    previous = static_cast<std::int64_t>(n);
    for (std::size_t k = 0; k < CounterCount; ++k) {
      // A zigzag-coded 32-bit counter fits in 32 bits; a number too long is ~0.
      if (raw[k] > std::numeric_limits<std::uint32_t>::max()) {
        return in.Fail("a counter is out of range");
      }
      values[n][k] = static_cast<std::int32_t>(UnZigZag(raw[k]));
    }
    present[n] = 1;
  }
  return true;
}

// Reads the names, the number of snapshots, the first day with its whole snapshot, the change
// blocks, and last the newest snapshot. On failure data may be partly filled; DecodeHistory clears
// it.
bool DecodeBody(std::span<const std::uint8_t> body, HistoryData& data, std::string& why) {
  Reader in(body);
  auto fail = [&] {
    why = in.Why;
    return false;
  };
  std::uint64_t nameCount = 0;
  if (!in.Count(nameCount, std::numeric_limits<std::uint32_t>::max())) return fail();
  data.Names.resize(nameCount);
  for (auto& name : data.Names) {
    std::uint8_t length = 0;
    std::span<const std::uint8_t> bytes;
    if (!in.Byte(length)) return fail();
    // Checked before the copy into the name's fixed array. The comma runs in.Fail for its message,
    // and fail() then hands that message on and gives the false.
    if (length > MaxNameLength) return in.Fail("a name is longer than 36 characters"), fail();
    if (!in.Bytes(length, bytes)) return fail();
    name.Length = length;
    std::copy(bytes.begin(), bytes.end(), name.Chars.begin());
  }
  std::uint64_t snapshots = 0;
  if (!in.Count(snapshots, std::numeric_limits<std::uint32_t>::max())) return fail();
  // Without snapshots the body ends after this count; no day or table follows.
  if (snapshots == 0) return in.Left() == 0 || (in.Fail("bytes follow its last snapshot"), fail());
  std::int32_t day = 0;
  if (!in.Counter(0, day)) return fail();
  data.Days.push_back(day);
  if (!ReadEntries(in, data.Names.size(), data.First)) return fail();
  data.Changes.resize(snapshots - 1);
  // Each block is only located here, not decoded; errors inside it come to light in ApplyChanges.
  for (std::span<const std::uint8_t>& changes : data.Changes) {
    std::uint64_t gap = 0;
    std::uint64_t length = 0;
    std::span<const std::uint8_t> bytes;
    if (!in.Varint(gap)) return fail();
    // Days are stored as the distance from the day before and must rise, so 0 would mean the same
    // day twice.
    if (gap == 0 ||
        gap > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max() - day)) {
      return in.Fail("its snapshots are not in the order of their days"), fail();
    }
    day = static_cast<std::int32_t>(day + static_cast<std::int64_t>(gap));
    data.Days.push_back(day);
    if (!in.Count(length, in.Left()) || !in.Bytes(length, bytes)) return fail();
    changes = bytes;
  }
  // A single snapshot is both first and newest, and EncodeHistory writes it only once.
  if (snapshots == 1) {
    data.Newest = data.First;
  } else if (!ReadEntries(in, data.Names.size(), data.Newest)) {
    return fail();
  }
  if (in.Left() != 0) return in.Fail("bytes follow its last snapshot"), fail();
  return true;
}

void PutLittleEndian(std::uint8_t* at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t LittleEndianAt(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  // Goes from the highest byte down, so the bytes 02 01 give 0x0102.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

// Change blocks are compared by content, not by where they lie. File, Stored and Source are left
// out, so a loaded history can equal one built in memory.
bool operator==(const HistoryData& a, const HistoryData& b) {
  if (a.Names != b.Names || a.Days != b.Days || !(a.First == b.First) || !(a.Newest == b.Newest) ||
      a.Changes.size() != b.Changes.size()) {
    return false;
  }
  for (std::size_t k = 0; k < a.Changes.size(); ++k) {
    if (!std::equal(a.Changes[k].begin(), a.Changes[k].end(), b.Changes[k].begin(),
                    b.Changes[k].end())) {
      return false;
    }
  }
  return true;
}

// REQUIRES: every entry's Name is below names. If a name comes twice, the later entry wins.
SnapshotTable SnapshotTable::Of(std::span<const HistoryEntry> entries, std::size_t names) {
  SnapshotTable table;
  table.Resize(names);
  for (const HistoryEntry& entry : entries) {
    table.Present[entry.Name] = 1;
    table.Values[entry.Name] = entry.Values;
  }
  return table;
}

std::vector<HistoryEntry> SnapshotTable::Entries() const {
  std::vector<HistoryEntry> entries;
  for (std::uint32_t n = 0; n < Present.size(); ++n) {
    if (Present[n] != 0) entries.push_back({n, Values[n]});
  }
  return entries;
}

// Writes the number of changed names, then for each its gap, a flag byte and the differences of
// the flagged counters. REQUIRES: before covers at least the names of after, as both are indexed
// by the same number.
std::vector<std::uint8_t> EncodeChanges(const SnapshotTable& before, const SnapshotTable& after) {
  std::size_t count = 0;
  for (std::size_t n = 0; n < after.Present.size(); ++n) {
    count += after.Present[n] != before.Present[n] ||
             (after.Present[n] != 0 && after.Values[n] != before.Values[n]);
  }
  // Only an estimate; the writer grows when the changes need more.
  Writer out(16 + count * 8);
  out.Varint(count);
  std::int64_t previous = -1;
  for (std::uint32_t n = 0; n < after.Present.size(); ++n) {
    const bool was = before.Present[n] != 0;
    const bool is = after.Present[n] != 0;
    if (!is && !was) continue;
    if (is && was && after.Values[n] == before.Values[n]) continue;
    out.Varint(static_cast<std::uint64_t>(n - previous - 1));
    previous = n;
    // A name that has gone is stored as the flag alone, without counters.
    if (!is) {
      out.Byte(HistoryLayout::GoneFlag);
      continue;
    }
    // A new name is measured from zero. If all its counters are 0 it still gets an entry, with
    // flags 0, because its presence is the change.
    const Counters old = was ? before.Values[n] : Counters{};
    std::uint8_t flags = 0;
    for (int k = 0; k < CounterCount; ++k) {
      if (after.Values[n][static_cast<std::size_t>(k)] != old[static_cast<std::size_t>(k)]) {
        flags = static_cast<std::uint8_t>(flags | 1 << k);
      }
    }
    out.Byte(flags);
    for (std::size_t k = 0; k < CounterCount; ++k) {
      // Subtracted in 64 bits, as the difference of two 32-bit counters may not fit in 32. A
      // counter going from 5 to 9 is stored as 4, zigzag-coded to 8.
      if ((flags & (1 << k)) != 0) out.Signed(std::int64_t{after.Values[n][k]} - old[k]);
    }
  }
  return std::move(out).Take();
}

// Turns table, which must hold the snapshot before, into the one after. It works in place, so
// after a failure the changes already applied remain and the table should not be used.
bool ApplyChanges(std::span<const std::uint8_t> changes, std::size_t names, SnapshotTable& table,
                  std::string& why) {
  Reader in(changes);
  auto fail = [&] {
    why = in.Why;
    return false;
  };
  // Keeps every name number inside the table, even if the caller gives a larger count.
  names = std::min(names, table.Present.size());
  std::uint64_t count = 0;
  if (!in.Count(count, names)) return fail();
  std::int64_t previous = -1;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint32_t n = 0;
    std::uint8_t flags = 0;
    if (!in.NameNumber(previous, names, n) || !in.Byte(flags)) return fail();
    previous = n;
    const bool was = table.Present[n] != 0;
    // Refuses unknown flag bits, GoneFlag together with counter bits, and the removal of a name
    // that is not there.
    if ((flags & ~(CounterFlags | HistoryLayout::GoneFlag)) != 0 ||
        ((flags & HistoryLayout::GoneFlag) != 0 && (flags != HistoryLayout::GoneFlag || !was))) {
      return in.Fail("a change does not fit the snapshot before it"), fail();
    }
    if (flags == HistoryLayout::GoneFlag) {
      // The old counters stay in Values, but they no longer count: if the name returns, it starts
      // from zero, just as EncodeChanges measured it.
      table.Present[n] = 0;
      continue;
    }
    // Worked on as a copy, so a bad counter leaves this name's stored values untouched.
    Counters now = was ? table.Values[n] : Counters{};
    for (std::size_t k = 0; k < CounterCount; ++k) {
      if ((flags & (1 << k)) != 0 && !in.Counter(now[k], now[k])) return fail();
    }
    table.Present[n] = 1;
    table.Values[n] = now;
  }
  if (in.Left() != 0) return in.Fail("bytes follow the changes of a snapshot"), fail();
  return true;
}

// REQUIRES: Days rise, and Changes holds one block fewer than Days, block k - 1 leading from day k
// - 1 to day k.
std::vector<std::uint8_t> EncodeHistory(const HistoryData& data) {
  // What it takes at the most, so that the room is taken once, and no more of it.
  std::size_t bytes = HistoryHeaderSize + 4 * MaxVarintBytes;
  for (const auto& name : data.Names) bytes += 1 + name.Length;
  // Besides its own bytes, each block needs a varint for the day gap and one for its length.
  for (const auto& changes : data.Changes) bytes += changes.size() + 2 * MaxVarintBytes;
  const std::size_t firstSize = data.Days.empty() ? 0 : EntriesSize(data.First);
  const std::size_t newestSize = data.Days.size() > 1 ? EntriesSize(data.Newest) : 0;
  bytes += firstSize + newestSize;
  Writer out(bytes);
  out.Append(Magic);
  // Holds the place of the remaining header fields, which can be filled in only once the body is
  // written.
  out.Append(std::array<std::uint8_t, HistoryHeaderSize - Magic.size()>{});
  out.Varint(data.Names.size());
  for (const auto& name : data.Names) {
    out.Byte(name.Length);
    out.Append({reinterpret_cast<const std::uint8_t*>(name.Chars.data()), name.Length});
  }
  out.Varint(data.Days.size());
  if (!data.Days.empty()) {
    out.Signed(data.Days.front());
    PutEntries(out, data.First, firstSize);
    for (std::size_t k = 1; k < data.Days.size(); ++k) {
      out.Varint(static_cast<std::uint64_t>(data.Days[k] - data.Days[k - 1]));
      out.Varint(data.Changes[k - 1].size());
      out.Append(data.Changes[k - 1]);
    }
    if (data.Days.size() > 1) PutEntries(out, data.Newest, newestSize);
  }
  const std::size_t bodyLength = out.Size() - HistoryHeaderSize;
  PutLittleEndian(out.At(HistoryLayout::VersionAt), HistoryVersion, 4);
  PutLittleEndian(out.At(HistoryLayout::BodyLengthAt), bodyLength, 4);
  // The checksum covers the body alone, not the header.
  PutLittleEndian(out.At(HistoryLayout::ChecksumAt),
                  Checksum64({out.At(HistoryHeaderSize), bodyLength}), 8);
  return std::move(out).Take();
}

// Goes from the cheapest check to the dearest, so that why names the first thing wrong. The change
// blocks in data point into bytes.
bool DecodeHistory(std::span<const std::uint8_t> bytes, HistoryData& data, std::string& why) {
  data = HistoryData{};
  if (bytes.size() < HistoryHeaderSize) {
    why = "it is too short to be a history (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  if (!std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
    why = "it is not a Rankora history";
    return false;
  }
  const std::uint64_t version = LittleEndianAt(bytes, HistoryLayout::VersionAt, 4);
  if (version != HistoryVersion) {
    why = "its version is " + std::to_string(version) + ", not " + std::to_string(HistoryVersion);
    return false;
  }
  const std::uint64_t length = LittleEndianAt(bytes, HistoryLayout::BodyLengthAt, 4);
  if (length != bytes.size() - HistoryHeaderSize) {
    why = "it is " + std::to_string(bytes.size()) + " bytes long, not the " +
          std::to_string(length + HistoryHeaderSize) + " its header gives";
    return false;
  }
  const auto body = bytes.subspan(HistoryHeaderSize);
  // Comes before any parsing, so a body damaged by accident is normally reported here and not as
  // some odd count or name.
  if (LittleEndianAt(bytes, HistoryLayout::ChecksumAt, 8) != Checksum64(body)) {
    why = "its checksum does not match its contents";
    return false;
  }
  if (!DecodeBody(body, data, why)) {
    // Leaves no half-read history behind, nor views into bytes the caller may drop.
    data = HistoryData{};
    return false;
  }
  return true;
}

HistoryLoad LoadHistory(FileSystem& files, HistoryData& data) {
  data = HistoryData{};
  HistoryLoad load;
  std::string message;
  // A file that cannot be resolved leaves Result at its initial value and Why empty; the message
  // is dropped.
  if (!files.ResolveExisting(HistoryFileName, load.HostPath, message)) return load;
  std::unique_ptr<InputFile> file = files.OpenRead(load.HostPath, message);
  if (!file) {
    load.Result = HistoryLoad::Outcome::Unreadable;
    load.Why = message;
    return load;
  }
  // Mapped where it can be: the pages then come from the file's cache, without a copy.
  const std::span<const std::uint8_t> mapped = file->MapWhole();
  std::vector<std::uint8_t> stored;
  if (mapped.empty()) {
    // Read straight into the buffer the changes will be read from, in as few reads as can be.
    const std::int64_t size = files.Stat(load.HostPath).Size;
    // The extra byte leaves room for the read that reports the end: with 1000 bytes stored, the
    // first read can fill 1000 of 1001 and the next returns 0 without the buffer growing.
    stored.resize(size > 0 ? static_cast<std::size_t>(size) + 1 : 64 * 1024);
    std::size_t filled = 0;
    for (;;) {
      if (filled == stored.size()) stored.resize(stored.size() * 2);
      const long long got = file->Read({stored.data() + filled, stored.size() - filled});
      if (got < 0) {
        load.Result = HistoryLoad::Outcome::Unreadable;
        load.Why = "Cannot read " + load.HostPath + ": a read failed.";
        return load;
      }
      if (got == 0) break;
      // A read may bring less than asked for, so the loop goes on until one brings nothing.
      filled += static_cast<std::size_t>(got);
    }
    stored.resize(filled);
  }
  const std::span<const std::uint8_t> bytes = mapped.empty() ? std::span(stored) : mapped;
  if (!DecodeHistory(bytes, data, load.Why)) {
    load.Result = HistoryLoad::Outcome::Damaged;
    // Copied, because the buffer or the mapped file goes away when this function returns.
    load.Bytes.assign(bytes.begin(), bytes.end());
    return load;
  }
  load.Result = HistoryLoad::Outcome::Read;
  // A vector keeps its buffer when moved, and a mapping its pages: the changes stay.
  data.File = bytes;
  data.Stored = std::move(stored);
  // The open file is handed over to keep its mapping alive for as long as the change blocks point
  // into it.
  if (!mapped.empty()) data.Source = std::move(file);
  return load;
}
