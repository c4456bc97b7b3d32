#include "platform/WideNames_win32.h"

#include <windows.h>

namespace {

constexpr UINT BoardCodePage = 437;

}  // namespace

std::wstring WideName(const std::string& name) {
  if (name.empty()) return {};
  const int size = static_cast<int>(name.size());
  const int count = MultiByteToWideChar(BoardCodePage, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(BoardCodePage, 0, name.data(), size, wide.data(), count);
  return wide;
}

std::string NarrowName(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int count =
      WideCharToMultiByte(BoardCodePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(BoardCodePage, 0, text, length, narrow.data(), count, nullptr, nullptr);
  return narrow;
}

bool FinalPath(const std::string& path, std::string& final, unsigned long& error) {
  const HANDLE file = CreateFileW(WideName(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  std::wstring wide(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, wide.data(), MAX_PATH, FILE_NAME_NORMALIZED);
  if (length >= MAX_PATH) {
    wide.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, wide.data(), length + 1, FILE_NAME_NORMALIZED);
  }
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
