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
