#include "editor/DialogInput.h"

#include <string>

void WritePrompt(Console& con, std::string_view text) {
  con.TextAttribute = PromptAttribute;
  con.WriteText(text);
  con.TextAttribute = AnswerAttribute;
}

std::uint8_t ReadByteAnswer(Console& con, std::int32_t low, std::int32_t high) {
  const std::int32_t value = con.ReadNumber(low, high);
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

void EchoKey(Console& con, int key) {
  if (key < 0 || key > 0xFF) return;
  con.WriteText(std::string(1, static_cast<char>(key)));
}
