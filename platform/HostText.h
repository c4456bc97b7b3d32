// HostText: where the board's code page 437 meets the host's own text. DOS names, and every other
// text read from RANKORA.CFG and RENEGADE.DAT, are code page 437 bytes. Host paths, and every
// message that names a file, are the host's own text: the bytes a POSIX host gives (UTF-8 on any
// current system), and on Windows UTF-8 for the UTF-16 of its calls (Utf16.h). A DOS text becomes
// host text once, where it is joined to a host path or put into a message; a host path is never
// passed through the code page 437 table.
#pragma once

#include <string>
#include <string_view>

/// A code page 437 text (a DOS name, a text of the board's, a screen's) as host text: the
/// letters above 127 as the UTF-8 of their glyphs ("M\x9ASC" gives "MÜSC"); ASCII, control
/// bytes and NUL stay as they are.
std::string DosText(std::string_view cp437);
/// text in double quotes, so that a blank at either end shows.
std::string Quoted(std::string_view text);
/// How every message names a file found by its DOS name: "<DOS name>" (host path "<path>").
std::string DosNameOnHost(std::string_view dosName, std::string_view hostPath);
