// WideNames: host paths (the program's UTF-8, HostText.h) as the UTF-16 of the Windows wide API,
// and back, without loss either way; and the one name of a file behind its links. Shared by the
// Windows host file system and its lock.
#pragma once

#include <string>

/// A host path as UTF-16: "C:\\Users\\Łódź" gives L"C:\\Users\\Łódź".
std::wstring WideName(const std::string& name);
/// A UTF-16 text as a host path; every character is kept.
std::string NarrowName(const wchar_t* text, int length);

/// The full path of the file that path leads to, links followed (without the "\\?\" that
/// Windows puts in front). false, with the system's error number, when it cannot be opened.
bool FinalPath(const std::string& path, std::string& final, unsigned long& error);
