// WideNames: names in the board's code page 437 as the UTF-16 of the Windows wide API, and back.
// Shared by the Windows host file system and its lock.
#pragma once

#include <string>

/// A code page 437 name as UTF-16: "R\x82SUM\x82" gives L"RÉSUMÉ" (lower-case é).
std::wstring WideName(const std::string& name);
/// The code page 437 bytes of a UTF-16 text; '?' for a character code page 437 lacks.
std::string NarrowName(const wchar_t* text, int length);
