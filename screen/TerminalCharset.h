// TerminalCharset: the bytes a terminal is sent for a code page 437 character, and how its keys
// are read. UTF-8 whatever the locale, since that is what terminals show today; the environment
// variable RANKORA_CHARSET=cp437 sends the code page 437 bytes unchanged instead, for a real
// CP437 console or an old terminal program.
#pragma once

#include <cstdint>
#include <string>

enum class TerminalCharset { Utf8, Cp437 };

/// The charset a value of RANKORA_CHARSET names: "cp437" in any case is Cp437; any other value,
/// and none (nullptr), is UTF-8.
TerminalCharset CharsetNamed(const char* value);

/// Appends what the terminal is sent to show one character. In Cp437 that is the byte itself,
/// except for the control bytes 0x00-0x1F and 0x7F: a terminal would act on them, so a blank
/// stands in for them.
void AppendGlyph(std::string& out, std::uint8_t byte, TerminalCharset charset);
