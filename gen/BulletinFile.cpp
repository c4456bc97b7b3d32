#include "gen/BulletinFile.h"

#include <algorithm>
#include <cstdint>

#include "gen/BulletinFormat.h"

namespace {

constexpr int NoAttribute = -1;

/// The last column of the row (1..79) that is not blank; 0 when the row is blank.
int LastColumn(const ScreenPage& page, int row) {
  for (int column = BulletinColumns; column >= 1; --column) {
    if (!IsBlankCell(page.Char(row, column), page.Attr(row, column))) return column;
  }
  return 0;
}

char* WriteColourCode(char* out, std::uint8_t attribute) {
  *out++ = ColourCodeMark;
  *out++ = static_cast<char>('0' + attribute / 100);
  *out++ = static_cast<char>('0' + attribute / 10 % 10);
  *out++ = static_cast<char>('0' + attribute % 10);
  return out;
}

}  // namespace

std::string BulletinDosName(std::string_view bulletinDir, std::string_view name,
                            std::string_view extension) {
  std::string dosName;
  dosName.reserve(bulletinDir.size() + name.size() + extension.size());
  dosName.append(bulletinDir).append(name).append(extension);
  return dosName;
}

std::size_t EncodeBulletin(const ScreenPage& page, char* out) {
  char* const start = out;
  out = std::copy(BulletinSignature.begin(), BulletinSignature.end(), out);
  int lastRow = 0;
  for (int row = ScreenRows; row >= 1 && lastRow == 0; --row) {
    if (LastColumn(page, row) != 0) lastRow = row;
  }
  int inForce = NoAttribute;
  for (int row = 1; row <= lastRow; ++row) {
    const int lastColumn = LastColumn(page, row);
    for (int column = 1; column <= lastColumn; ++column) {
      const std::uint8_t attribute = page.Attr(row, column);
      const std::uint8_t character = page.Char(row, column);
      // A "|" of the page followed by a digit would read as a code, a CR followed by a LF as
      // the end of the row: a code restating the colour comes between them.
      const bool needsCode = column > 1 && NeedsCodeBetween(page.Char(row, column - 1), character);
      if (attribute != inForce || needsCode) {
        out = WriteColourCode(out, attribute);
        inForce = attribute;
      }
      *out++ = static_cast<char>(character);
    }
    out = std::copy(BulletinLineEnd.begin(), BulletinLineEnd.end(), out);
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
