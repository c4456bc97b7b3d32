// Utf16: the host's own text between the UTF-16 of the Windows wide API and the UTF-8 that the
// program keeps it in. Lossless both ways: a lone surrogate, which Windows allows in a file
// name, is kept as the three bytes of its code point (as WTF-8 does), so every name Windows
// gives comes back to the same UTF-16. Pure, so that it is tested on every host.
#pragma once

#include <string>
#include <string_view>

std::string Utf16ToUtf8(std::u16string_view text);
/// A byte that starts no valid sequence stands for U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
