// Cp437Text: whole texts between code page 437 and UTF-8, so that tests can write screen text as
// it looks. The program itself converts one byte or one typed character at a time (Cp437.h).
#pragma once

#include <string>
#include <string_view>

/// The UTF-8 form of each byte of a code page 437 text.
std::string Cp437TextToUtf8(std::string_view bytes);
/// A UTF-8 text as code page 437 bytes, '?' for a character it lacks or a broken sequence:
/// Utf8TextToCp437("Enter your choice » ").
std::string Utf8TextToCp437(std::string_view text);
