#include "editor/SetupDialogs.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/DialogInput.h"
#include "editor/HeaderSampleScreen.h"
#include "editor/UpperCase.h"
#include "gen/HeaderStyles.h"
#include "gen/TopLists.h"

namespace {

void WriteInColor(Console& con, std::uint8_t attribute, std::string_view text) {
  con.TextAttribute = attribute;
  con.WriteText(text);
}

// Drawn once, before the questions, so it shows the colours as they stood when the sysop came
// here: the one way to compare a new choice with the old one.
void WriteSampleLine(Console& con, const ConfigRecord& config) {
  con.TextAttribute = PromptAttribute;
  con.WriteLine("This is a sample Bulletin Line : ");
  WriteInColor(con, config.RankColor, "1.  ");
  WriteInColor(con, config.NameColor, "USER");
  WriteInColor(con, config.DotsColor, std::string(34, '.'));
  WriteInColor(con, config.ValueColor, "100");
  con.WriteText("\n");
  con.WriteLine();
}

}  // namespace

void EditSubBulletin(Console& con, ConfigRecord& config, int s) {
  con.ClearScreen();
  WritePrompt(con, "Enter # of Users to list for this Bulletin \xAF ");
  config.UsersToList[s - 1] = ReadByteAnswer(con, 0, MaxRankedLines);
  WritePrompt(con, "\nEnter Sub Bulletin Title \xAF ");
  // An empty title is valid: it may be emptied.
  ReadTextAnswer(con, config.Title[s - 1], AnswerCase::AsTyped, EmptyAnswer::StoresEmpty);
}

void EditGlobalSettings(Console& con, ConfigRecord& config) {
  con.ClearScreen();
  WritePrompt(con,
              "Enter your RENEGADE Path-Name, Including filename.\r\n"
              "Example : 'C:\\BBS\\RENEGADE.DAT'\r\n\xAF ");
  // An empty answer keeps the path: without one no run can find the board.
  ReadTextAnswer(con, config.RenegadePath, AnswerCase::UpperCased, EmptyAnswer::KeepsStored);

  con.ShowScreenImage(HeaderSampleScreen());
  con.GotoCell(1, 24);
  WritePrompt(con, "Choose Header Number \xAF ");
  config.HeaderNumber = ReadByteAnswer(con, 1, HeaderStyleCount);

  con.ClearScreen();
  WriteSampleLine(con, config);
  // The names are five characters each, so all four questions have the same length.
  constexpr std::array<std::string_view, 4> ColorNames = {"RANK ", "NAME ", "POINT", "SCORE"};
  const std::array<std::uint8_t*, 4> colors = {&config.RankColor, &config.NameColor,
                                               &config.DotsColor, &config.ValueColor};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    WritePrompt(con, std::string("Enter the ") + std::string(ColorNames[i]) +
                         " Color Attribute [0-255] \xAF ");
    *colors[i] = ReadByteAnswer(con, 0, 255);
  }
}
