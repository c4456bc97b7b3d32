// DialogInput: the question-and-answer conventions every editor dialog shares. Questions are
// written in attribute 9 and answers typed (and keys echoed) in attribute 3; number answers go
// into one-byte settings.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/Console.h"

inline constexpr std::uint8_t PromptAttribute = 9;
inline constexpr std::uint8_t AnswerAttribute = 3;

/// Writes text (line breaks included) in the prompt attribute, then leaves the answer
/// attribute set for what the user types.
void WritePrompt(Console& con, std::string_view text);
/// Reads a number answer and keeps its low 8 bits (300 gives 44, -1 gives 255). An answer that
/// is not a number gives 0, and the console beeps so the sysop notices.
std::uint8_t ReadByteAnswer(Console& con);
/// Echoes a single-key answer in the answer attribute; a key without a character echoes nothing.
void EchoKey(Console& con, int key);
