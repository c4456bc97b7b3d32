// WideNames: names in the board's code page 437 as the UTF-16 of the Windows wide API, and back,
// and the one name of a file behind its links. Shared by the Windows host file system and its
// lock.
#pragma once

#include <string>

/// A code page 437 name as UTF-16: "R\x82SUM\x82" gives L"RÉSUMÉ" (lower-case é).
std::wstring WideName(const std::string& name);
/// The code page 437 bytes of a UTF-16 text; '?' for a character code page 437 lacks.
std::string NarrowName(const wchar_t* text, int length);

/// The full path of the file that path leads to, links followed (without the "\\?\" that
/// Windows puts in front). false, with the system's error number, when it cannot be opened.
bool FinalPath(const std::string& path, std::string& final, unsigned long& error);
