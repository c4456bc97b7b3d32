// ScriptedBackend: a ConsoleBackend for tests. Keys come from a script given up front and run
// out into KeyEndOfInput; everything the console sends is recorded for the test to read back:
// the plain output, beeps, the last presented screen and cursor, and the terminal requests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/ConsoleBackend.h"
#include "screen/ScreenPage.h"

class ScriptedBackend : public ConsoleBackend {
 public:
  /// Keys as bytes, one key per byte ("12\r" is '1', '2', Enter).
  explicit ScriptedBackend(std::string_view keys = {}, std::uint8_t startAttribute = 7);
  /// Keys as values, so KeyNoCharacter can be part of the script.
  explicit ScriptedBackend(std::vector<int> keys, std::uint8_t startAttribute = 7);

  std::uint8_t StartAttribute() override { return StartAttribute_; }
  void WritePlain(std::string_view bytes) override { PlainOutput.append(bytes); }
  void Present(const ScreenPage& screen, int cursorColumn, int cursorRow) override;
  int ReadKey() override;
  /// The next key at once: a script has no time to wait.
  int ReadKeyWithin(int) override { return ReadKey(); }
  void Beep() override {
    ++BeepCount;
    ScreenAtLastBeep = PresentedScreen;
  }
  void UseAlternateScreen() override { AlternateScreenRequested = true; }
  void Finish() override { Finished = true; }
  bool ShowsScreen() const override { return DrawsScreen; }
  void WritePlainError(std::string_view bytes) override { PlainErrors.append(bytes); }
  bool ReadsFromTerminal() const override { return KeysFromTerminal; }
  void SetInterruptNote(std::string_view line) override { InterruptNote = line; }
  bool WritesToTerminal() const override { return OutputToTerminal; }
  std::string OutputFailure() const override { return FailedOutput; }

  /// Keys of the script not read yet.
  std::size_t KeysLeft() const { return Keys_.size() - NextKey_; }

  /// What ShowsScreen answers: false plays a run whose output is not a terminal.
  bool DrawsScreen = true;
  /// What ReadsFromTerminal answers: false plays keys from a pipe (a scheduled event).
  bool KeysFromTerminal = true;
  /// What WritesToTerminal answers: false plays standard output into a file or a pipe.
  bool OutputToTerminal = true;
  /// What OutputFailure answers: a reason plays standard output that could not be written.
  std::string FailedOutput;
  std::string PlainOutput;
  std::string PlainErrors;  ///< what WritePlainError was given
  int BeepCount = 0;
  ScreenPage ScreenAtLastBeep{};  ///< what was presented when the last beep sounded
  bool AlternateScreenRequested = false;
  std::string InterruptNote;  ///< what SetInterruptNote was given
  bool Finished = false;
  int PresentCount = 0;
  ScreenPage PresentedScreen{};
  int PresentedColumn = 0;  ///< 0 until the first present
  int PresentedRow = 0;

 private:
  std::vector<int> Keys_;
  std::size_t NextKey_ = 0;
  std::uint8_t StartAttribute_;
};
