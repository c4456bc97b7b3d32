// UpperCase: the editor's case rule for keys, the program's one rule (platform/AsciiCase.h):
// only 'a'..'z' become 'A'..'Z'.
#pragma once

#include "platform/AsciiCase.h"

/// A key as Console::ReadKey returns it, upper-cased; values outside 'a'..'z' (KeyNoCharacter
/// included) come back unchanged.
constexpr int UpperCaseKey(int key) { return UpperCaseAscii(key); }
