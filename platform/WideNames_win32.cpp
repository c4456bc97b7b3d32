/*
 * Carries host paths into and out of the Windows wide API, where wchar_t is one UTF-16 unit, so
 * units are copied one for one. FinalPath opens the path, asks Windows for the name behind the
 * handle and converts it back.
 */
#include "platform/WideNames_win32.h"

#include <windows.h>

#include "platform/Utf16.h"

std::wstring WideName(const std::string& name) {
  const std::u16string wide = Utf8ToUtf16(name);
  return std::wstring(wide.begin(), wide.end());
}

std::string NarrowName(const wchar_t* text, int length) {
  if (length <= 0) return {};
  return Utf16ToUtf8(std::u16string(text, text + length));
}

bool FinalPath(const std::string& path, std::string& final, unsigned long& error) {
  // Access 0 is enough to query the name, and FILE_FLAG_BACKUP_SEMANTICS lets a directory be
  // opened too.
  const HANDLE file = CreateFileW(WideName(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  std::wstring wide(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, wide.data(), MAX_PATH, FILE_NAME_NORMALIZED);
  // For a short buffer the result is the size needed; otherwise it is the length without the
  // terminator.
  if (length >= MAX_PATH) {
    wide.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, wide.data(), length + 1, FILE_NAME_NORMALIZED);
  }
  // Read before CloseHandle, which could change it.
  error = GetLastError();
  CloseHandle(file);
  if (length == 0) return false;
  wide.resize(length);
  if (wide.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    wide.replace(0, 8, L"\\\\");
  } else if (wide.rfind(L"\\\\?\\", 0) == 0) {
    wide.erase(0, 4);
  }
  final = NarrowName(wide.data(), static_cast<int>(wide.size()));
  return true;
}
