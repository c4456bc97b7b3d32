#include "data/HistoryFile.h"

#include <cstring>
#include <limits>

#include "data/Checksum.h"

namespace {

constexpr std::array<std::uint8_t, 8> Magic = {'R', 'A', 'N', 'K', 'H', 'I', 'S', 0x1A};
constexpr std::uint8_t CounterFlags = 0x3F;

void PutLittleEndian(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value,
                     int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t LittleEndianAt(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::uint64_t ZigZag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

void PutSigned(std::vector<std::uint8_t>& out, std::int64_t value) { PutVarint(out, ZigZag(value)); }

/// Reads the body; any shortfall or value out of range makes it damaged, with why.
class BodyReader {
 public:
  explicit BodyReader(std::span<const std::uint8_t> body) : Body_(body) {}

  bool Varint(std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (At_ >= Body_.size()) return Fail("it ends in the middle of a number");
      const std::uint8_t byte = Body_[At_++];
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return Fail("a number is too long");
  }

  bool Count(std::uint64_t& value, std::uint64_t limit) {
    if (!Varint(value)) return false;
    // Every counted item takes at least one byte: a larger count cannot be true.
    if (value > limit || value > Body_.size() - At_) return Fail("a count is larger than the file");
    return true;
  }

  bool Int32(std::int64_t value, std::int32_t& out) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      return Fail("a counter is out of range");
    }
    out = static_cast<std::int32_t>(value);
    return true;
  }

  bool Signed(std::int64_t& value) {
    std::uint64_t raw = 0;
    if (!Varint(raw)) return false;
    value = UnZigZag(raw);
    return true;
  }

  bool Byte(std::uint8_t& value) {
    if (At_ >= Body_.size()) return Fail("it ends in the middle of a change");
    value = Body_[At_++];
    return true;
  }

  bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) {
    if (Body_.size() - At_ < count) return Fail("it ends in the middle of a name");
    out = Body_.subspan(At_, count);
    At_ += count;
    return true;
  }

  /// The name number after previous (-1 for the first) from its stored gap.
  bool NameNumber(std::int64_t previous, std::size_t names, std::uint32_t& number) {
    std::uint64_t gap = 0;
    if (!Varint(gap)) return false;
    const std::uint64_t value = static_cast<std::uint64_t>(previous + 1) + gap;
    if (gap >= names || value >= names) return Fail("a snapshot names a user that is not listed");
    number = static_cast<std::uint32_t>(value);
    return true;
  }

  bool AtEnd() const { return At_ == Body_.size(); }
  bool Fail(std::string why) {
    Why = std::move(why);
    return false;
  }
  std::string Why;

 private:
  std::span<const std::uint8_t> Body_;
  std::size_t At_ = 0;
};

bool DecodeBody(std::span<const std::uint8_t> body, HistoryData& data, std::string& why) {
  BodyReader in(body);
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
    if (length > 36) return in.Fail("a name is longer than 36 characters"), fail();
    if (!in.Bytes(length, bytes)) return fail();
    name.Assign({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  std::uint64_t snapshots = 0;
  if (!in.Count(snapshots, std::numeric_limits<std::uint32_t>::max())) return fail();
  if (snapshots == 0) return in.AtEnd() || (in.Fail("bytes follow its last snapshot"), fail());

  // Which names the snapshot read last holds, to check each change against.
  std::vector<std::uint8_t> present(data.Names.size(), 0);
  std::vector<Counters> values(data.Names.size());
  std::int64_t day = 0;
  if (!in.Signed(day)) return fail();
  std::int32_t firstDay = 0;
  if (!in.Int32(day, firstDay)) return fail();
  data.HasFirst = true;
  data.FirstDay = firstDay;
  std::uint64_t entries = 0;
  if (!in.Count(entries, data.Names.size())) return fail();
  data.First.resize(entries);
  std::int64_t previous = -1;
  for (HistoryEntry& entry : data.First) {
    if (!in.NameNumber(previous, data.Names.size(), entry.Name)) return fail();
    previous = entry.Name;
    for (std::int32_t& counter : entry.Values) {
      std::int64_t value = 0;
      if (!in.Signed(value) || !in.Int32(value, counter)) return fail();
    }
    present[entry.Name] = 1;
    values[entry.Name] = entry.Values;
  }
  data.Later.resize(snapshots - 1);
  for (LaterSnapshot& later : data.Later) {
    std::uint64_t gap = 0;
    if (!in.Varint(gap)) return fail();
    if (gap == 0 || gap > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max() - day)) {
      return in.Fail("its snapshots are not in the order of their days"), fail();
    }
    day += static_cast<std::int64_t>(gap);
    later.Day = static_cast<std::int32_t>(day);
    std::uint64_t changes = 0;
    if (!in.Count(changes, data.Names.size())) return fail();
    later.Changes.resize(changes);
    previous = -1;
    for (HistoryChange& change : later.Changes) {
      if (!in.NameNumber(previous, data.Names.size(), change.Name)) return fail();
      previous = change.Name;
      std::uint8_t flags = 0;
      if (!in.Byte(flags)) return fail();
      const bool was = present[change.Name] != 0;
      if ((flags & ~(CounterFlags | HistoryLayout::GoneFlag)) != 0 ||
          ((flags & HistoryLayout::GoneFlag) != 0 && (flags != HistoryLayout::GoneFlag || !was))) {
        return in.Fail("a change does not fit the snapshot before it"), fail();
      }
      if (flags == HistoryLayout::GoneFlag) {
        change.Gone = true;
        present[change.Name] = 0;
        continue;
      }
      Counters now = was ? values[change.Name] : Counters{};
      for (int k = 0; k < CounterCount; ++k) {
        if ((flags & (1 << k)) == 0) continue;
        std::int64_t step = 0;
        if (!in.Signed(step)) return fail();
        const std::int64_t value = std::int64_t{now[static_cast<std::size_t>(k)]} + step;
        if (!in.Int32(value, now[static_cast<std::size_t>(k)])) return fail();
      }
      change.Values = now;
      present[change.Name] = 1;
      values[change.Name] = now;
    }
  }
  if (!in.AtEnd()) return in.Fail("bytes follow its last snapshot"), fail();
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeHistory(const HistoryData& data) {
  std::vector<std::uint8_t> out(HistoryHeaderSize, 0);
  std::copy(Magic.begin(), Magic.end(), out.begin());
  PutLittleEndian(out, HistoryLayout::VersionAt, HistoryVersion, 4);
  // Sized for the common case: a byte or two per number.
  out.reserve(HistoryHeaderSize + data.Names.size() * 12 + data.First.size() * 14 + 64);
  PutVarint(out, data.Names.size());
  for (const auto& name : data.Names) {
    out.push_back(name.Length);
    out.insert(out.end(), name.Chars.begin(), name.Chars.begin() + name.Length);
  }
  PutVarint(out, data.HasFirst ? 1 + data.Later.size() : 0);
  if (data.HasFirst) {
    std::vector<Counters> values(data.Names.size());
    PutSigned(out, data.FirstDay);
    PutVarint(out, data.First.size());
    std::int64_t previous = -1;
    for (const HistoryEntry& entry : data.First) {
      PutVarint(out, static_cast<std::uint64_t>(entry.Name - previous - 1));
      previous = entry.Name;
      for (const std::int32_t counter : entry.Values) PutSigned(out, counter);
      values[entry.Name] = entry.Values;
    }
    std::int64_t day = data.FirstDay;
    for (const LaterSnapshot& later : data.Later) {
      PutVarint(out, static_cast<std::uint64_t>(later.Day - day));
      day = later.Day;
      PutVarint(out, later.Changes.size());
      previous = -1;
      for (const HistoryChange& change : later.Changes) {
        PutVarint(out, static_cast<std::uint64_t>(change.Name - previous - 1));
        previous = change.Name;
        Counters& old = values[change.Name];
        if (change.Gone) {
          out.push_back(HistoryLayout::GoneFlag);
          old = Counters{};
          continue;
        }
        std::uint8_t flags = 0;
        for (int k = 0; k < CounterCount; ++k) {
          if (change.Values[static_cast<std::size_t>(k)] != old[static_cast<std::size_t>(k)]) {
            flags = static_cast<std::uint8_t>(flags | 1 << k);
          }
        }
        out.push_back(flags);
        for (int k = 0; k < CounterCount; ++k) {
          if ((flags & (1 << k)) == 0) continue;
          const auto i = static_cast<std::size_t>(k);
          PutSigned(out, std::int64_t{change.Values[i]} - old[i]);
        }
        old = change.Values;
      }
    }
  }
  const std::span<const std::uint8_t> body(out.data() + HistoryHeaderSize,
                                           out.size() - HistoryHeaderSize);
  PutLittleEndian(out, HistoryLayout::BodyLengthAt, body.size(), 4);
  PutLittleEndian(out, HistoryLayout::ChecksumAt, Checksum64(body), 8);
  return out;
}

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
  if (LittleEndianAt(bytes, HistoryLayout::ChecksumAt, 8) != Checksum64(body)) {
    why = "its checksum does not match its contents";
    return false;
  }
  if (!DecodeBody(body, data, why)) {
    data = HistoryData{};
    return false;
  }
  return true;
}

HistoryLoad LoadHistory(FileSystem& files, HistoryData& data) {
  data = HistoryData{};
  HistoryLoad load;
  std::string message;
  if (!files.ResolveExisting(HistoryFileName, load.HostPath, message)) return load;
  const std::int64_t size = files.Stat(load.HostPath).Size;
  if (size > 0) load.Bytes.reserve(static_cast<std::size_t>(size));
  if (!ReadFileStart(files, load.HostPath, std::numeric_limits<std::uint32_t>::max(), load.Bytes,
                     message)) {
    load.Result = HistoryLoad::Outcome::Unreadable;
    load.Why = message;
    return load;
  }
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(load.Bytes.data()), load.Bytes.size());
  load.Result = DecodeHistory(bytes, data, load.Why) ? HistoryLoad::Outcome::Read
                                                     : HistoryLoad::Outcome::Damaged;
  return load;
}
