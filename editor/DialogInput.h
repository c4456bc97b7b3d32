// DialogInput: the question-and-answer conventions every editor dialog shares. Questions are
// written in attribute 9 and answers typed (and keys echoed) in attribute 3; number answers go
// into one-byte settings.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "data/ShortString.h"
#include "platform/AsciiCase.h"

inline constexpr std::uint8_t PromptAttribute = 9;
inline constexpr std::uint8_t AnswerAttribute = 3;

/// Writes text (line breaks included) in the prompt attribute, then leaves the answer
/// attribute set for what the user types.
void WritePrompt(Console& con, std::string_view text);
/// Reads a number answer in low..high for a one-byte setting and keeps its low 8 bits; an
/// answer that is no number, or a number outside the range, is refused and asked again on the
/// same row.
std::uint8_t ReadByteAnswer(Console& con, std::int32_t low, std::int32_t high);
/// Reads a number answer with no range and keeps its low 8 bits (300 gives 44, -1 gives 255; an
/// answer that is no number stores 0 and beeps): the X and Y of a sub-bulletin, where a place
/// past the page is allowed and warned of by the run.
std::uint8_t ReadUncheckedByteAnswer(Console& con);
enum class AnswerCase { AsTyped, UpperCased };
/// What Enter on an empty line does: store the empty text, or keep the stored one where an empty
/// value can never serve.
enum class EmptyAnswer { StoresEmpty, KeepsStored };

/// Reads a text answer of at most the field's characters and stores it. An empty answer that
/// keeps the stored text echoes it as the answer and leaves every byte of the field as it was.
template <std::size_t N>
void ReadTextAnswer(Console& con, ShortString<N>& field, AnswerCase answerCase,
                    EmptyAnswer empty) {
  const bool keep = empty == EmptyAnswer::KeepsStored;
  const std::string kept(keep ? field.View() : std::string_view{});
  const std::string answer = con.ReadLine(N, kept);
  if (keep && answer == kept) return;
  field.Assign(answerCase == AnswerCase::UpperCased ? UpperCase(answer) : answer);
}
/// Echoes a single-key answer in the answer attribute; a key without a character echoes nothing.
void EchoKey(Console& con, int key);
