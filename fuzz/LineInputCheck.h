// The console's line input from arbitrary key streams: a run of ReadLine and ReadNumber calls,
// in plain or full-screen mode, from any start cell and attribute:
//
//   byte 0      bits 0-6: one bit per call, 1 = ReadNumber, 0 = ReadLine (up to 7 calls, until
//               the keys run out); bit 7: go full-screen first (GotoCell to bytes 1 and 2)
//   byte 1, 2   start column and row, each minus 8 (so off-screen cells are tried too)
//   byte 3      TextAttribute
//   the rest    keys, one per byte (0 is a key without a character), then an Enter
//
// Each call is compared with a model of the line editing written here from the rules of the
// console: Backspace and Del take back one character, Esc the whole line, other control keys are
// ignored, Enter ends the line (for ReadNumber only a line whose first word is a number: an
// empty line goes on on the next row, any other is erased and typed anew). ReadLine returns
// the model's line; ReadNumber the model's line parsed by the rules of a number answer.
// The cursor is on the screen after every key; in full-screen mode a line that did not reach
// the last row stands on the screen where it was typed, erased characters blank, every other
// cell as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

/// Empty when every rule above holds for this input; otherwise the first rule broken.
std::string CheckLineInput(const std::uint8_t* data, std::size_t size);

/// The rules of a number answer: the first word (blanks before it skipped) is an optional sign
/// and decimal digits, or "$" and hexadecimal digits; anything else, or a value outside the
/// signed 32-bit range, is no number.
std::optional<std::int32_t> ReferenceNumber(const std::string& line);
