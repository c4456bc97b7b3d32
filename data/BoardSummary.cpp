/*
 * Builds the line from left to right out of the record already read, the table of its generation
 * and the size of the user file, without opening a file itself.
 */
#include "data/BoardSummary.h"

#include "data/UsersDat.h"
#include "platform/HostText.h"

namespace {

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string BoardSummary(const RenegadeDatRecord& bbs, std::int64_t userFileSize) {
  std::string line = "Board: ";
  const GenerationFacts& facts = FactsOf(bbs.Generation);
  line += facts.Name;
  line += " (RENEGADE.DAT " + Counted(bbs.FileSize, "byte", "bytes");
  if (!facts.VersionPrefix.empty()) {
    std::string version;
    for (const char c : bbs.Version.View()) {
      const auto byte = static_cast<unsigned char>(c);
      // Replaced before DosText, while the text is still the stored bytes.
      version += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    line += ", version " + DosText(version);
  }
  const std::size_t recordSize = facts.Users.RecordSize;
  line += "; USERS.DAT " + std::to_string(recordSize) + "-byte records, ";
  // Must come before the cast, which would turn -1 into a huge size.
  if (userFileSize < 0) return line + "size unknown)";
  const auto bytes = static_cast<std::uint64_t>(userFileSize);
  const std::uint64_t records = bytes / recordSize;
  // Fewer than two records count as 0 users, since the unsigned subtraction would wrap.
  line += Counted(records > FirstRankedUser ? records - FirstRankedUser : 0, "user", "users");
  if (const std::uint64_t left = bytes % recordSize; left != 0) {
    line += ", " + Counted(left, "byte", "bytes") + " left over";
  }
  return line + ")";
}
