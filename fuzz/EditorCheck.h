// The configuration editor from an arbitrary RANKORA.CFG and an arbitrary key stream, in memory,
// run through RunProgram with "/C":
//
//   byte 0      flags: bit 0 no RANKORA.CFG; bit 1 a RANKORA.XY follows; bit 2 RANKORA.CFG is
//               read-only; bit 3 every file replace fails (a full disk); bit 4 the current
//               folder cannot be written
//   bytes 1-2   length of RANKORA.CFG, little-endian, then its bytes
//   (bit 1)     one byte n, then n bytes of RANKORA.XY
//   the rest    keys, one per byte (0 is a key without a character), and then a Q
//
// What must hold after every input:
//  - when the keys run out before the main menu takes the Q, nothing was saved: both files
//    hold what they held when the editor started (the defaults, if there was no RANKORA.CFG);
//  - a save leaves RANKORA.CFG of exactly 487 bytes and RANKORA.XY of 28, and the saved record
//    reads back and encodes to the same bytes;
//  - a field whose dialog could not have been opened keeps its stored bytes (a length byte
//    above the field's width is stored as the width): the fields of bulletin b when the digit
//    b is never typed; title and length of sub-bulletin L when neither S nor L (either case)
//    is typed; the path, header style and colours when G is never typed;
//  - a read-only file or folder, or a full disk: a non-zero exit code, a message, both files
//    as they were;
//  - RANKORA.INI is written only when P (either case) is typed, and then reads back without a
//    warning;
//  - no other file is written, and the cursor is on the screen whenever the screen is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Empty when every rule above holds for this input; otherwise the first rule broken.
std::string CheckEditorInput(const std::uint8_t* data, std::size_t size);
