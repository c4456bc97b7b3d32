/*
 * Runs a menu loop over settings passed by reference: draw the menu, read one key, change a period
 * or the list of names, and draw again with the new values. Nothing is saved or rolled back here;
 * an answer counts as soon as it is stored. Typed text is trimmed first and then tested for
 * fitting one line of the file, so blanks at its ends never decide whether it is refused.
 */
#include "editor/PeriodDialog.h"

#include <algorithm>
#include <string>

#include "data/ExcludedNames.h"
#include "editor/ConfigEditor.h"
#include "editor/DialogInput.h"

namespace {

constexpr std::uint8_t MenuRowAttribute = 3;
// The digits become indexes into Periods, so they must not run past BulletinCount.
constexpr std::string_view Keys = "1234567EQ";
constexpr int PromptRow = 19;
/// The names shown on the screen of names; the rest are there all the same.
constexpr int ShownNames = 19;

std::string Trimmed(std::string_view text) {
  // A text of blanks alone must return early, as substr would throw on npos. Otherwise both ends
  // count: "  ab " has first 2 and last 3, so 3 - 2 + 1 = 2 characters stay.
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

/// A text that one line of RANKORA.INI holds as it is: no control character, and no ';' that
/// would start a comment there.
bool FitsALine(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a code page byte such as 0x81 in a signed char would be negative and pass
    // for a control character.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    // The place of the ';' decides: "a;b" fits, "a ;b" and ";b" do not.
    if (text[i] == ';' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) return false;
  }
  return true;
}

void DrawMenu(Console& con, const IniSettings& settings) {
  con.ClearScreen();
  WriteTitleBlock(con, "   Rankora - Periods and Names   ");
  WriteMenuLine(con, " # : Days : Label after the titles ", PromptAttribute);
  WriteMenuLine(con, "===:======:========================", PromptAttribute);
  for (int b = 1; b <= BulletinCount; ++b) {
    // Bulletins count from 1 and the array from 0: bulletin 4 is Periods[3], shown on row 11.
    const BulletinPeriod& period = settings.Periods[static_cast<std::size_t>(b - 1)];
    con.TextAttribute = MenuRowAttribute;
    con.GotoCell(1, b + 7);
    con.WriteText("[" + std::to_string(b) + "]  " +
                  (period.Days == 0 ? std::string("all") : std::to_string(period.Days)));
    con.GotoCell(12, b + 7);
    // With 0 days a stored label is hidden behind the dash but not cleared.
    con.WriteText(period.Days == 0 ? "-" : PeriodLabelText(period));
  }
  con.GotoCell(1, 16);
  WriteMenuLine(con, "[E]  Names left out: " + std::to_string(settings.Excluded.size()),
                MenuRowAttribute);
  WriteMenuLine(con, "[Q]  Quit to Main.", MenuRowAttribute);
}

void EditPeriod(Console& con, BulletinPeriod& period) {
  con.ClearScreen();
  WritePrompt(con, "Rank the last how many days? 0 for all time [0-366] \xAF ");
  // Stored before the label is asked, so a refused label does not undo the new number of days.
  period.Days = con.ReadNumber(0, MaxPeriodDays);
  WritePrompt(con, "\nLabel after each title, Enter for \"(last N days)\" [20] \xAF ");
  const std::string label = Trimmed(con.ReadLine(MaxPeriodLabel));
  if (!FitsALine(label)) {
    con.Beep();  // the label stays as it was
    return;
  }
  period.Label = label;
}

void EditNames(Console& con, std::vector<std::string>& names) {
  for (;;) {
    con.ClearScreen();
    WritePrompt(con, "Names left out of every list:\r\n");
    con.TextAttribute = MenuRowAttribute;
    for (std::size_t i = 0; i < names.size() && i < ShownNames; ++i) con.WriteLine(names[i]);
    if (names.size() > ShownNames) {
      con.WriteLine("... and " + std::to_string(names.size() - ShownNames) + " more");
    }
    con.GotoCell(1, 22);
    WritePrompt(con, "A name to add, or one of these to remove; Enter alone ends\r\n\xAF ");
    const std::string name = Trimmed(con.ReadLine(MaxExcludedName));
    if (name.empty()) return;
    if (!FitsALine(name)) {
      con.Beep();
      continue;
    }
    // The same name as the lists compare them: a second spelling of it is taken as a removal.
    const ExcludedNames typed({name});
    const auto same = std::find_if(names.begin(), names.end(),
                                   [&](const std::string& n) { return typed.Holds(n); });
    if (same != names.end()) {
      // Removes the first match alone; a list holding two spellings of a name needs it typed
      // twice.
      names.erase(same);
    } else {
      names.push_back(name);
    }
  }
}

}  // namespace

void EditPeriodSettings(Console& con, IniSettings& settings) {
  for (;;) {
    DrawMenu(con, settings);
    const char key = ReadChoice(con, PromptRow, Keys);
    if (key == 'Q') return;
    if (key == 'E') {
      EditNames(con, settings.Excluded);
    } else {
      // Q and E are dealt with above, so the key is a digit here: '4' - '1' gives index 3.
      EditPeriod(con, settings.Periods[static_cast<std::size_t>(key - '1')]);
    }
  }
}
