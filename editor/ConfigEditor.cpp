#include "editor/ConfigEditor.h"

#include <string>

#include "console/ControlBytes.h"
#include "data/ConfigFile.h"
#include "data/SettingsLock.h"
#include "editor/BulletinDialog.h"
#include "editor/DialogInput.h"
#include "editor/PeriodDialog.h"
#include "editor/SetupDialogs.h"
#include "editor/UpperCase.h"

namespace {

constexpr std::uint8_t TopBarAttribute = 15;
constexpr std::uint8_t TitleAttribute = 113;
constexpr std::uint8_t BottomBarAttribute = 8;
constexpr std::uint8_t MenuRowAttribute = 3;

constexpr std::string_view MainMenuKeys = "1234567GQSP";
constexpr std::string_view SubMenuKeys = "ABCDEFGQ";

void WriteBulletinRow(Console& con, const ConfigRecord& config, int b) {
  const int i = b - 1;
  const int row = b + 7;
  con.TextAttribute = MenuRowAttribute;
  con.GotoCell(1, row);
  std::string text = "[" + std::to_string(b) + "]  ";
  text += config.Active[i] == 1 ? "Yes   " : "No    ";
  for (char letter = 'A'; letter <= 'G'; ++letter) {
    if (letter == 'E') text += '/';
    text += HasLetter(config, b, letter) ? letter : '-';
  }
  text += "   ";
  text += config.BulletinFilename[i].View();
  con.WriteText(text);
  // A name may take up to eight columns; the H/B column stays put whatever its length.
  con.GotoCell(35, row);
  con.WriteText(config.Background[i] != 0 ? "B    " : "H    ");
  con.WriteText(config.BinFilename[i].View());
}

void DrawMainMenu(Console& con, const ConfigRecord& config) {
  con.ClearScreen();
  WriteTitleBlock(con, "   Rankora - Main Config Menu   ");
  WriteMenuLine(con, " # : Y/N : Contents : Filename : H/B : Binfile ", PromptAttribute);
  WriteMenuLine(con, "===:=====:==========:==========:=====:=========", PromptAttribute);
  for (int b = 1; b <= BulletinCount; ++b) WriteBulletinRow(con, config, b);
  con.WriteText("\n");
  con.WriteLine();
  WriteMenuLine(con, "[S]  Sub-Bulletins Config.", MenuRowAttribute);
  WriteMenuLine(con, "[G]  Global Config.       ", MenuRowAttribute);
  WriteMenuLine(con, "[Q]  Quit to Dos.         ", MenuRowAttribute);
  // Row 19, free between the other choices and the prompt.
  WriteMenuLine(con, "[P]  Periods & Exclusions.", MenuRowAttribute);
}

void WriteSubBulletinRow(Console& con, const ConfigRecord& config, int s) {
  const int row = s + 7;
  con.TextAttribute = MenuRowAttribute;
  con.GotoCell(1, row);
  con.WriteText(std::string("[") + static_cast<char>('A' + s - 1) + "]   " +
                std::to_string(config.UsersToList[s - 1]));
  con.GotoCell(13, row);
  con.WriteText(config.Title[s - 1].View());
}

void DrawSubBulletinMenu(Console& con, const ConfigRecord& config) {
  con.ClearScreen();
  WriteTitleBlock(con, "   Rankora - Sub Config Menu   ");
  WriteMenuLine(con, " # : #Usr : Title                        ", PromptAttribute);
  WriteMenuLine(con, "===:======:==============================", PromptAttribute);
  for (int s = 1; s <= SubBulletinCount; ++s) WriteSubBulletinRow(con, config, s);
  con.WriteText("\n");
  con.WriteLine();
  WriteMenuLine(con, "[Q]  Quit to Main.         ", MenuRowAttribute);
}

constexpr int WaitRow = 22;
constexpr int LockPollMs = 100;

/// Q while a generation run holds the settings lock: a run takes seconds or minutes, and the
/// edits must not be lost to it, so the editor waits for as long as it takes, saying so under the
/// menu. true once the lock is held, or once it failed for another reason (lock empty: SaveConfig
/// then tries again and reports it); false when the sysop pressed Esc to go back to the menu.
bool WaitForSaveLock(Console& con, FileSystem& files, std::unique_ptr<FileLock>& lock) {
  std::string holder;
  SettingsLockTry state = TryLockSettings(files, 0, lock, holder);
  if (state != SettingsLockTry::Busy) return true;
  con.TextAttribute = PromptAttribute;
  con.GotoCell(1, WaitRow);
  con.WriteText("Waiting for a run of Rankora to finish before saving...");
  con.GotoCell(1, WaitRow + 1);
  con.WriteText(std::string_view(holder).substr(0, ScreenColumns - 1));
  con.GotoCell(1, WaitRow + 2);
  con.WriteText("Esc: back to the menu (the changes are kept)");
  // The lock is waited for in steps, with the keys looked at between them; keys from a pipe that
  // has closed end nothing, and the wait goes on.
  bool keysEnded = false;
  while (state == SettingsLockTry::Busy) {
    if (!keysEnded) {
      const int key = con.ReadKeyWithin(0);
      if (key == ControlByte::Esc) return false;
      keysEnded = key == KeyEndOfInput;
    }
    state = TryLockSettings(files, LockPollMs, lock, holder);
  }
  return true;
}

}  // namespace

void WriteTitleBlock(Console& con, std::string_view title) {
  WriteMenuLine(con, std::string(title.size(), '\xDC'), TopBarAttribute);
  WriteMenuLine(con, title, TitleAttribute);
  WriteMenuLine(con, std::string(title.size(), '\xDF'), BottomBarAttribute);
  con.WriteLine();
}

// Keys outside the set (keys without a character too) are dropped without a word: the prompt
// is written again at the same place and the screen does not change.
char ReadChoice(Console& con, int promptRow, std::string_view acceptedKeys) {
  for (;;) {
    con.GotoCell(1, promptRow);
    WritePrompt(con, "Enter your choice \xAF ");
    const int key = UpperCaseKey(con.ReadKey());
    if (key > 0 && key <= 0xFF && acceptedKeys.find(static_cast<char>(key)) != std::string_view::npos) {
      const char choice = static_cast<char>(key);
      con.WriteText(std::string(1, choice));
      return choice;
    }
  }
}

void WriteMenuLine(Console& con, std::string_view text, std::uint8_t attribute) {
  con.TextAttribute = attribute;
  con.WriteLine(text);
}

void RunSubBulletinMenu(Console& con, ConfigRecord& config) {
  for (;;) {
    DrawSubBulletinMenu(con, config);
    const char choice = ReadChoice(con, 18, SubMenuKeys);
    if (choice == 'Q') return;
    EditSubBulletin(con, config, choice - 'A' + 1);
  }
}

EditorResult RunConfigEditor(Console& con, ConfigRecord& config, FileSystem& files,
                             RankoraIni* ini) {
  RankoraIni none;
  RankoraIni& read = ini != nullptr ? *ini : none;
  IniSettings settings = read.Settings;
  con.Backend().UseAlternateScreen();
  con.Backend().SetInterruptNote(NothingSavedNote);
  for (;;) {
    DrawMainMenu(con, config);
    const char choice = ReadChoice(con, 20, MainMenuKeys);
    if (choice >= '1' && choice <= '7') {
      EditBulletin(con, config, choice - '0');
    } else if (choice == 'G') {
      EditGlobalSettings(con, config);
    } else if (choice == 'S') {
      RunSubBulletinMenu(con, config);
    } else if (choice == 'P') {
      EditPeriodSettings(con, settings);
    } else {
      std::unique_ptr<FileLock> lock;
      if (!WaitForSaveLock(con, files, lock)) continue;  // Esc: back to the menu, edits kept
      std::string message;
      // RANKORA.INI is written only when its settings changed: one the sysop keeps read-only,
      // and never edits here, stands in no save's way.
      const std::string iniText = RenderIni(read, settings);
      const bool iniChanged = iniText != RenderIni(read, read.Settings);
      const bool saved = SaveConfig(files, config, message, lock != nullptr,
                                    iniChanged ? &iniText : nullptr);
      con.ClearScreen();
      if (!saved) return {1, message};
      return {0, ""};
    }
  }
}
