// A generation run with any RANKORA.INI and RANKORA.HIS, in memory, over a board whose users are
// made from the input. One input is split so:
//
//   byte 0      flags: bit 0 leaves out RANKORA.INI, bit 1 RANKORA.HIS; bit 2 no terminal
//   byte 1      the date of the run: 2026-11-01 plus this many days
//   bytes 2-5   lengths of RANKORA.INI and RANKORA.HIS, two bytes each, little-endian
//   then        those two files, cut short where the input ends; the rest are the users, eight
//               bytes each: a name (byte & 7 picks one of eight, so names repeat), flags (bit 0
//               deleted), and six counters of one byte each, multiplied by the name byte's
//               high bits plus one
// The board's RANKORA.CFG makes all seven bulletins active, bulletin b showing list b.
//
// What must hold after every input:
//  - the exit code is 0 or 2;
//  - RANKORA.INI, when given, renders back to the same bytes with its own settings, and with
//    other settings renders to a text that reads back as those settings;
//  - a RANKORA.HIS written reads back whole, its days rise and end with the date of the run,
//    and its newest snapshot holds exactly the first live record of each name, with its
//    counters;
//  - RANKORA.HIS.bad, when written, holds the RANKORA.HIS given, and then the run gives exit
//    code 2 if any bulletin ranks a period;
//  - no file is written but the bulletins (".MSG", ".ANS", ".ASC"), RANKORA.HIS and
//    RANKORA.HIS.bad.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Empty when every rule above holds for this input; otherwise the first rule broken.
std::string CheckHistoryInput(const std::uint8_t* data, std::size_t size);
