// The generation run from arbitrary board files, in memory. One input is split into
// RANKORA.CFG, RENEGADE.DAT, USERS.DAT and BACK1.BIN, put into a MemoryFileSystem in the current
// folder beside an old bulletin OLD.MSG, and run through RunProgram with no parameters:
//
//   byte 0      flags: bits 0-3 leave out RANKORA.CFG, RENEGADE.DAT, USERS.DAT, BACK1.BIN;
//               bit 4 reads come in pieces (byte 1 bytes, at least 1); bit 5 USERS.DAT fails
//               to read after 64 x byte 1 bytes; bit 6 every file replace fails (a full disk);
//               bit 7 no terminal (the run writes its plain account)
//   byte 1      the piece size of bits 4 and 5
//   bytes 2-7   lengths of RANKORA.CFG, RENEGADE.DAT and USERS.DAT, two bytes each, little-endian
//   then        those three files, cut short where the input ends; the rest is BACK1.BIN
//
// What must hold after every input:
//  - every ".MSG" handed to the file system is exactly the page it was written from (see
//    BulletinCheck.h), so it starts with "@7", has at most 25 lines of at most 79 cells and
//    only colour codes 000-255;
//  - no file but a ".MSG" is written, unless RANKORA.CFG is missing (then the defaults and the
//    editor, which ends for want of keys); every file not replaced keeps its bytes, no
//    temporary file is left, nothing is removed;
//  - the exit code is 0, 1 or 2; 0 means every active bulletin was written, 1 that nothing was;
//    a USERS.DAT that fails part way (bit 5) gives 2 and no bulletin at all;
//  - no host path holds a NUL byte (the host would cut the name there);
//  - a run that is not refused and has no terminal says in a board line, before its bulletin
//    lines, the record size of USERS.DAT that RENEGADE.DAT's size and version select (classic
//    1567, Y2K 512, 1.20+ 562) and the bytes left over after the last whole record;
//  - the cursor is on the screen whenever the screen is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Empty when every rule above holds for this input; otherwise the first rule broken.
std::string CheckPipelineInput(const std::uint8_t* data, std::size_t size);
