/*
 * Builds and reads the 128-byte trailer of an art file, and tells from it whether a file carries
 * Rankora's mark. Encoder and decoder address the fields by the same offsets, with texts and
 * multi-byte numbers going through the helpers below. The check of a whole file hands its last 128
 * bytes to the decoder.
 */
#include "gen/Sauce.h"

#include <algorithm>

namespace {

void PutNumber(std::string& out, std::size_t offset, std::uint32_t value, int width) {
  // Lowest byte first: 0x012345 in four bytes becomes 45 23 01 00.
  for (int i = 0; i < width; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetNumber(std::string_view in, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    // The cast keeps a char of 0x80 or more from being sign-extended into the higher bits.
    value = (value << 8) | static_cast<std::uint8_t>(in[offset + i]);
  }
  return value;
}

void PutText(std::string& out, std::size_t offset, std::string_view text, std::size_t width) {
  // Replaces as many bytes as it inserts, so the record keeps its length and the padding stays
  // behind a short text.
  out.replace(offset, std::min(text.size(), width), text.substr(0, width));
}

/// A text field without the spaces it is padded with.
std::string_view Trimmed(std::string_view field) {
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

}  // namespace

std::string EncodeSauce(const SauceInfo& info) {
  std::string record(SauceBytes, ' ');
  PutText(record, 0, "SAUCE00", 7);
  PutText(record, SauceTitleOffset, info.Title, SauceTitleWidth);
  PutText(record, SauceAuthorOffset, info.Author, SauceAuthorWidth);
  PutText(record, SauceGroupOffset, info.Group, SauceGroupWidth);
  PutText(record, SauceDateOffset, info.Date, 8);
  PutNumber(record, SauceFileSizeOffset, info.FileSize, 4);
  record[SauceDataTypeOffset] = 1;  // character
  record[SauceFileTypeOffset] = static_cast<char>(info.FileType);
  PutNumber(record, SauceWidthOffset, info.Columns, 2);
  PutNumber(record, SauceLinesOffset, info.Lines, 2);
  PutNumber(record, 100, 0, 2);
  PutNumber(record, 102, 0, 2);
  record[104] = 0;  // no comment block
  record[SauceFlagsOffset] = static_cast<char>(SauceNinePixelLetters | SauceLegacyAspect |
                                               (info.IceColours ? SauceIceColours : 0));
  // The NULs have to come first: the name then overwrites only 7 of the 22 bytes.
  record.replace(SauceFontOffset, 22, 22, '\0');
  PutText(record, SauceFontOffset, "IBM VGA", 22);
  return record;
}

bool DecodeSauce(std::string_view record, SauceInfo& info) {
  // On failure info keeps whatever it held before.
  if (record.size() != SauceBytes || record.substr(0, 7) != "SAUCE00") return false;
  info.Title = Trimmed(record.substr(SauceTitleOffset, SauceTitleWidth));
  info.Author = Trimmed(record.substr(SauceAuthorOffset, SauceAuthorWidth));
  info.Group = Trimmed(record.substr(SauceGroupOffset, SauceGroupWidth));
  info.FileType = static_cast<std::uint8_t>(record[SauceFileTypeOffset]);
  info.Date = record.substr(SauceDateOffset, 8);
  info.FileSize = GetNumber(record, SauceFileSizeOffset, 4);
  info.Columns = static_cast<std::uint16_t>(GetNumber(record, SauceWidthOffset, 2));
  info.Lines = static_cast<std::uint16_t>(GetNumber(record, SauceLinesOffset, 2));
  info.IceColours = (static_cast<std::uint8_t>(record[SauceFlagsOffset]) & SauceIceColours) != 0;
  return true;
}

bool EndsInRankoraSauce(std::string_view file) {
  // With exactly 128 bytes there is no byte before the record, and the index below would wrap
  // around.
  if (file.size() <= SauceBytes) return false;
  SauceInfo info;
  // Decoding must succeed before the author is compared, since a fresh SauceInfo already names
  // Rankora.
  return static_cast<std::uint8_t>(file[file.size() - SauceBytes - 1]) == EndOfFileByte &&
         DecodeSauce(file.substr(file.size() - SauceBytes), info) &&
         (info.Author == RankoraSauceAuthor || info.Group == RankoraSauceAuthor);
}
