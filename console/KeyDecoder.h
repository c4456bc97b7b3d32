// KeyDecoder: turns the bytes a terminal (or a pipe) sends into the keys the console reads.
// Escape sequences of cursor and function keys become one KeyNoCharacter; UTF-8 characters
// become their code page 437 byte (or, from a terminal that speaks code page 437, every byte is
// its own character); Enter arrives as 13 whichever line end the input uses;
// the Delete-style backspace (127) becomes 8. Pure: it holds only the bytes not yet taken.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KeyDecoder {
 public:
  /// utf8 false: the input is code page 437, one byte a character.
  explicit KeyDecoder(bool utf8 = true) : Utf8_(utf8) {}
  /// Adds bytes read from the input.
  void Push(std::string_view bytes);
  /// The next whole key, or nothing when the bytes held are none or only the start of a key.
  /// With inputIdle (no further byte came within a short wait, or the input ended) whatever is
  /// held is taken as it stands: a lone ESC is the Esc key, a cut-off sequence KeyNoCharacter,
  /// a cut-off UTF-8 character its bytes.
  std::optional<int> Next(bool inputIdle);
  /// True when bytes are held that Next(false) could not yet turn into a key.
  bool HasPending() const { return !Pending_.empty(); }

 private:
  std::optional<int> NextEscape(bool inputIdle);
  std::optional<int> NextUtf8(bool inputIdle);
  int Take(std::size_t count, int key);

  bool Utf8_;
  std::string Pending_;
  bool AfterCr_ = false;
};

/// All keys of a complete input (the input ends after the bytes).
std::vector<int> DecodeKeys(std::string_view bytes);
