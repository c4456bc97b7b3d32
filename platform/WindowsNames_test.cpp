/*
 * Runs WhyWindowsRefusesName over a table of names and compares the complete message, so a change
 * of wording fails here as well as a change of rule. The accepted names come first, several of
 * them close to a refused one.
 */
#include "platform/WindowsNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table: a name and the exact text expected for it.
struct NameCase {
  std::string Name;
  std::string Why;  ///< empty: Windows takes it
};

TEST(WindowsNames, DevicesAndForbiddenCharactersAreRefusedWithTheirReason) {
  // Messages repeat the name in the case it was given, and a device message adds the whole
  // component with its extension, "nul.MSG" rather than "NUL". The row with a NUL passes its
  // length, 12 + 1 + 5 = 18, because a string built from the bare literal would end at that NUL.
  const std::vector<NameCase> cases = {
      {"C:\\BBS\\RENEGADE.DAT", ""},
      {"MISC\\BULL1.MSG", ""},
      {"c:/bbs/misc/top.msg", ""},
      {"\\BBS\\CONFIG.DAT", ""},  // CON only as a whole base name
      {"MISC\\COM10.MSG", ""},
      {"MISC\\LPT0.MSG", ""},
      {"MISC\\CONSOLE", ""},
      {"MISC\\R\x90SUM\x90.MSG", ""},  // code page 437 letters are no concern of this rule
      {"NUL", "\"NUL\": NUL is a device name on Windows, not a file"},
      {"MISC\\nul.MSG", "\"MISC\\nul.MSG\": nul.MSG is a device name on Windows, not a file"},
      {"C:\\CON\\B.MSG", "\"C:\\CON\\B.MSG\": CON is a device name on Windows, not a file"},
      {"MISC\\AUX .MSG", "\"MISC\\AUX .MSG\": AUX .MSG is a device name on Windows, not a file"},
      {"prn", "\"prn\": prn is a device name on Windows, not a file"},
      {"MISC\\Com1.MSG", "\"MISC\\Com1.MSG\": Com1.MSG is a device name on Windows, not a file"},
      {"LPT9", "\"LPT9\": LPT9 is a device name on Windows, not a file"},
      {"MISC\\A<B.MSG", "\"MISC\\A<B.MSG\": Windows allows no < in a file name"},
      {"MISC\\A>B.MSG", "\"MISC\\A>B.MSG\": Windows allows no > in a file name"},
      {"C:\\BBS\\X:Y", "\"C:\\BBS\\X:Y\": Windows allows no : in a file name"},
      {"MISC\\\"Q\".MSG", "\"MISC\\\"Q\".MSG\": Windows allows no \" in a file name"},
      {"MISC\\A|B", "\"MISC\\A|B\": Windows allows no | in a file name"},
      {"MISC\\WHAT?.MSG", "\"MISC\\WHAT?.MSG\": Windows allows no ? in a file name"},
      {"MISC\\*.MSG", "\"MISC\\*.MSG\": Windows allows no * in a file name"},
      {"MISC\\A\tB", "MISC\\A...: Windows allows no control character in a file name"},
      {std::string("RENEGADE.DAT\0X.MSG", 18), "RENEGADE.DAT<NUL>...: the name holds a NUL byte"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the streamed name tells which row failed.
  for (const NameCase& c : cases) {
    EXPECT_EQ(WhyWindowsRefusesName(c.Name), c.Why) << c.Name;
  }
}

}  // namespace
