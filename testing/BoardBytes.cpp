/*
 * Builds board files and their users for tests as plain strings. Each buffer starts as junk, and
 * fields are then stamped over it at the offsets of a BoardFormat, so the later write wins where
 * two meet. UsersDatBytes joins the fixed-size records of UserRecordBytes, and TiedUsers supplies
 * users to put in them.
 */
#include "testing/BoardBytes.h"

#include <algorithm>
#include <random>

namespace {

void PutLittleEndian(std::string& bytes, std::size_t at, std::int64_t value, int width) {
  const auto bits = static_cast<std::uint64_t>(value);
  // Keeps the low bytes: 70000 (0x11170) at width 2 is stored as 70 11, and -1 fills every byte
  // with FF.
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i));
}

void PutShortString(std::string& bytes, std::size_t at, std::string_view text) {
  // A length byte, then the text without a terminator; the junk after it stays. The text must fit
  // in 255 bytes.
  bytes[at] = static_cast<char>(text.size());
  bytes.replace(at + 1, text.size(), text);
}

/// Bytes with no meaning, none of them zero, so that a field read at a wrong place is nonsense.
std::string Junk(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // The remainder is 0..126, so with the top bit set the byte is 0x80..0xFE.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x80 | ((i + seed) * 37 % 127));
  return bytes;
}

}  // namespace

std::string RenegadeDatBytes(const BoardFormat& format, std::string_view userFileDir,
                             std::string_view bulletinDir, std::string_view version,
                             std::size_t size) {
  if (size == 0) size = format.RenegadeSize;
  // At least 1000 bytes while writing, so that a small requested size still has room for the
  // fields; the resize below cuts it down.
  std::string bytes = Junk(std::max<std::size_t>(size, 1000), 11);
  for (const BoardFormat& other : BoardFormats) {
    PutShortString(bytes, other.UserFileDirAt, "WRONG\\USERS\\");
    PutShortString(bytes, other.BulletinDirAt, "WRONG\\MISC\\");
  }
  // The version text goes where 1.20+ keeps it whatever the format: the older generations must
  // not take it into account.
  PutShortString(bytes, Release120Format.VersionAt, version);
  // Has to follow the loop, which puts wrong folders at this format's own places too.
  PutShortString(bytes, format.UserFileDirAt, userFileDir);
  PutShortString(bytes, format.BulletinDirAt, bulletinDir);
  bytes.resize(size);
  return bytes;
}

std::string UserRecordBytes(const BoardFormat& format, const BoardUser& user) {
  std::string bytes = Junk(format.RecordSize, static_cast<unsigned>(user.Name.size()));
  PutShortString(bytes, 0, user.Name);
  PutLittleEndian(bytes, format.Flags, user.Flags, 2);
  PutLittleEndian(bytes, format.UploadKb, user.UploadKb, 4);
  PutLittleEndian(bytes, format.DownloadKb, user.DownloadKb, 4);
  PutLittleEndian(bytes, format.UploadFiles, user.UploadFiles, format.CounterWidth);
  PutLittleEndian(bytes, format.DownloadFiles, user.DownloadFiles, format.CounterWidth);
  PutLittleEndian(bytes, format.Calls, user.Calls, format.CounterWidth);
  PutLittleEndian(bytes, format.Posts, user.Posts, format.CounterWidth);
  return bytes;
}

std::string UsersDatBytes(const BoardFormat& format, const std::vector<BoardUser>& users) {
  const BoardUser reserved{"RESERVED", 0, 999999, 999999, 9999, 9999, 9999, 9999};
  std::string bytes = UserRecordBytes(format, reserved) + UserRecordBytes(format, reserved);
  for (const BoardUser& user : users) bytes += UserRecordBytes(format, user);
  return bytes;
}

std::vector<BoardUser> TiedUsers(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  const auto small = [&] { return static_cast<std::int32_t>(random() % 5); };
  std::vector<BoardUser> users(count);
  for (std::size_t i = 0; i < count; ++i) {
    BoardUser& user = users[i];
    user.Name = "USER " + std::to_string(i);
    // The deleted test comes first: user 38 meets both conditions (38 % 7 is 3, 38 % 11 is 5) and
    // is deleted, not locked out.
    user.Flags = i % 7 == 3 ? 0x0002 : i % 11 == 5 ? 0x0001 : 0;
    user.UploadKb = small() - 1;
    user.DownloadKb = small() * 1'000'000;
    user.UploadFiles = small();
    user.DownloadFiles = small();
    user.Calls = small();
    user.Posts = small();
  }
  return users;
}
