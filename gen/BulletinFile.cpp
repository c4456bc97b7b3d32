#include "gen/BulletinFile.h"

#include <array>
#include <cstdint>
#include <span>

namespace {

/// Column 80 never reaches the file: a BBS line of 80 characters would wrap on the caller's screen.
constexpr int WrittenColumns = 79;
constexpr int NoAttribute = -1;

/// A space whose background is black looks the same as nothing; the blink and foreground bits
/// of a space show nothing either.
bool IsBlank(const ScreenPage& page, int row, int column) {
  return page.Char(row, column) == ' ' && (page.Attr(row, column) & 0x70) == 0;
}

/// The last column of the row (1..79) that is not blank; 0 when the row is blank.
int LastColumn(const ScreenPage& page, int row) {
  for (int column = WrittenColumns; column >= 1; --column) {
    if (!IsBlank(page, row, column)) return column;
  }
  return 0;
}

char* WriteColourCode(char* out, std::uint8_t attribute) {
  *out++ = '|';
  *out++ = static_cast<char>('0' + attribute / 100);
  *out++ = static_cast<char>('0' + attribute / 10 % 10);
  *out++ = static_cast<char>('0' + attribute % 10);
  return out;
}

}  // namespace

std::string BulletinDosName(std::string_view bulletinDir, std::string_view name) {
  std::string dosName;
  dosName.reserve(bulletinDir.size() + name.size() + 4);
  dosName.append(bulletinDir).append(name).append(".MSG");
  return dosName;
}

std::size_t EncodeBulletin(const ScreenPage& page, char* out) {
  char* const start = out;
  *out++ = '@';
  *out++ = '7';
  int lastRow = 0;
  for (int row = ScreenRows; row >= 1 && lastRow == 0; --row) {
    if (LastColumn(page, row) != 0) lastRow = row;
  }
  int inForce = NoAttribute;
  for (int row = 1; row <= lastRow; ++row) {
    const int lastColumn = LastColumn(page, row);
    for (int column = 1; column <= lastColumn; ++column) {
      const std::uint8_t attribute = page.Attr(row, column);
      if (attribute != inForce) {
        out = WriteColourCode(out, attribute);
        inForce = attribute;
      }
      *out++ = static_cast<char>(page.Char(row, column));
    }
    *out++ = '\r';
    *out++ = '\n';
  }
  return static_cast<std::size_t>(out - start);
}

bool PrepareBulletinFile(FileSystem& files, ResolvedFolder& folder, const ScreenPage& page,
                         std::string_view dosName, std::string& hostPath, BulletinText& text,
                         std::string& message) {
  if (!files.ResolveForWriteIn(folder, dosName, hostPath, message)) return false;
  text.Length = EncodeBulletin(page, text.Bytes.data());
  return true;
}

bool WriteBulletinFile(FileSystem& files, const ScreenPage& page, std::string_view dosName,
                       std::string& hostPath, std::string& message) {
  BulletinText text;
  ResolvedFolder folder;
  if (!PrepareBulletinFile(files, folder, page, dosName, hostPath, text, message)) return false;
  files.RemoveLeftoverTemps(std::span(&hostPath, 1));
  return files.ReplaceFile(
      hostPath, {reinterpret_cast<const std::uint8_t*>(text.Bytes.data()), text.Length}, message);
}
