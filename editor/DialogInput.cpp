/*
 * Wraps the console calls for asking and answering: WritePrompt leaves the answer attribute set,
 * so the reads and EchoKey that follow write in it without setting it themselves.
 */
#include "editor/DialogInput.h"

#include <string>

void WritePrompt(Console& con, std::string_view text) {
  con.TextAttribute = PromptAttribute;
  con.WriteText(text);
  con.TextAttribute = AnswerAttribute;
}

namespace {

std::uint8_t LowByte(std::int32_t value) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

}  // namespace

std::uint8_t ReadByteAnswer(Console& con, std::int32_t low, std::int32_t high) {
  return LowByte(con.ReadNumber(low, high));
}

std::uint8_t ReadUncheckedByteAnswer(Console& con) {
  bool isNumber = false;
  const std::int32_t value = con.ReadUncheckedNumber(&isNumber);
  if (!isNumber) con.Beep();
  return LowByte(value);
}

void EchoKey(Console& con, int key) {
  // Tested before the cast: 256 would otherwise be narrowed and echoed as character 0.
  if (key < 0 || key > 0xFF) return;
  con.WriteText(std::string(1, static_cast<char>(key)));
}
