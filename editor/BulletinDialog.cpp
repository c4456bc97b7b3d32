/*
 * Asks its questions in a fixed order and stores each answer at once, so if the input ends midway,
 * the earlier answers stay in the record. The letters must be stored before the coordinate
 * questions, which read them back to decide what to ask. Of the single keys, N alone deactivates
 * and B alone selects a BinFile. Bulletin b counts from 1, the record's arrays from 0.
 */
#include "editor/BulletinDialog.h"

#include <cstdint>
#include <string>

#include "editor/DialogInput.h"
#include "editor/UpperCase.h"

namespace {

constexpr const char* NotApplicable = "N/A";

// Contents holds letter 64 + k in bit k; bit 0 stays clear.
std::uint8_t ContentsFromAnswer(const std::string& upperCased) {
  std::uint8_t contents = 0;
  // Looks for each letter in the answer, so order, repeats and other characters do not matter:
  // "GCA" sets bits 7, 3 and 1, giving 0x8A, and "XYZ" gives 0.
  for (int k = 1; k <= SubBulletinCount; ++k) {
    if (upperCased.find(static_cast<char>('A' + k - 1)) != std::string::npos) {
      contents = static_cast<std::uint8_t>(contents | (1u << k));
    }
  }
  return contents;
}

// An empty answer keeps the letters stored: a bulletin without any is never what is meant.
void AskContents(Console& con, ConfigRecord& config, int b) {
  const std::string kept = ContentsLetters(config, b);
  const std::string answer = con.ReadLine(Console::NoLengthLimit, kept);
  // An unchanged answer skips the write, because a rebuild would clear bit 0 if the stored byte
  // has it set.
  if (answer != kept) config.Contents[b - 1] = ContentsFromAnswer(UpperCase(answer));
}

// Letters outside Contents are passed over and keep their pairs. A number beyond a byte is cut, so
// 300 is stored as 44.
void AskCoordinates(Console& con, ConfigRecord& config, int b) {
  for (int s = 1; s <= SubBulletinCount; ++s) {
    const char letter = static_cast<char>('A' + s - 1);
    if (!HasLetter(config, b, letter)) continue;
    XYPair& pair = config.Coordinates[b - 1][s - 1];
    WritePrompt(con, std::string("\n\rEnter X coord. for Sub-bulletin ") + letter + " \xAF ");
    pair.X = ReadUncheckedByteAnswer(con);
    WritePrompt(con, std::string("Enter Y coord. for Sub-bulletin ") + letter + " \xAF ");
    pair.Y = ReadUncheckedByteAnswer(con);
  }
}

}  // namespace

void EditBulletin(Console& con, ConfigRecord& config, int b) {
  const int i = b - 1;
  con.ClearScreen();
  WritePrompt(con, "Activate this Bulletin ? [Y/N] \xAF ");
  int answerKey = UpperCaseKey(con.ReadKey());
  EchoKey(con, answerKey);
  if (answerKey == 'N') {
    // The X/Y pairs stay, so a later activation over a BinFile finds them again.
    config.Active[i] = 0;
    config.Contents[i] = 0;
    config.BulletinFilename[i].Assign(NotApplicable);
    config.Background[i] = Header;
    config.BinFilename[i].Assign(NotApplicable);
    return;
  }
  config.Active[i] = 1;

  WritePrompt(con,
              "\r\n\nWhat Sub-Bulletins do you want in this Bulletin ? (ex:'ABCDEFG')\n\r\xAF ");
  AskContents(con, config, b);

  WritePrompt(con, "\nDo you want a [H]eader or a [B]infile background ? \xAF ");
  answerKey = UpperCaseKey(con.ReadKey());
  EchoKey(con, answerKey);
  con.WriteText("\n\r");

  if (answerKey == 'B') {
    config.Background[i] = BinFile;
    AskCoordinates(con, config, b);
    WritePrompt(con,
                "\nEnter BinFile Filename, Without extension !!\n\r"
                "Example : 'BACK1','BIN1'\n\r\xAF ");
    ReadTextAnswer(con, config.BinFilename[i], AnswerCase::UpperCased, EmptyAnswer::KeepsStored);
  } else {
    config.Background[i] = Header;
    config.BinFilename[i].Assign(NotApplicable);
  }

  WritePrompt(con,
              "\n\rEnter Bulletin Filename. Without extension !!\n\r"
              "Example : 'BUL1','TOPPOST1'\n\r\xAF ");
  ReadTextAnswer(con, config.BulletinFilename[i], AnswerCase::UpperCased,
                 EmptyAnswer::KeepsStored);
}
