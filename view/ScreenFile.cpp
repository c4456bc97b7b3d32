/*
 * Decides from a file's size, first bytes and extension which reader lays it out on the page. The
 * tests run in a fixed order and the first match wins, so a 4000-byte BACK1.BIN is a raw screen
 * even if it starts with "@7".
 */
#include "view/ScreenFile.h"

#include <algorithm>

#include "gen/BulletinFormat.h"
#include "view/AnsReader.h"
#include "view/BulletinReader.h"

namespace {

// The extension must be given in capitals, since only the name's letters are raised: "one.msg"
// matches ".MSG". The length check keeps the iterator from starting before the name.
bool HasExtension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                    [](char a, char b) { return a == (b >= 'a' && b <= 'z' ? b - 32 : b); });
}

}  // namespace

bool DecodeScreenFile(std::string_view fileName, std::string_view bytes, ScreenPage& page,
                      std::string& reason) {
  const bool namedAsc = HasExtension(fileName, ".ASC");
  const bool namedAsText =
      HasExtension(fileName, ".MSG") || HasExtension(fileName, ".ANS") || namedAsc;
  if (bytes.size() == ScreenBytes && !namedAsText) {
    std::copy(bytes.begin(), bytes.end(), page.Bytes.begin());
    return true;
  }
  if (bytes.starts_with(BulletinSignature)) return DecodeBulletin(bytes, page, reason);
  if (bytes.substr(0, 2) == "\x1b[") return DecodeAns(bytes, page, reason);
  if (namedAsc || bytes.starts_with("%PO")) return DecodeAsc(bytes, page, reason);
  reason =
      "neither a .MSG bulletin (it would start with \"@7\"), a 4000-byte .BIN screen nor "
      "an ANSI file (" +
      std::to_string(bytes.size()) + " bytes)";
  return false;
}
