/*
 * Runs saves and loads of RANKORA.CFG and RANKORA.XY and compares status, message and stored
 * bytes. The tests work on a MemoryFileSystem, where files can be made unreadable, read-only or
 * failing at a chosen step, except the last, which uses a real temporary folder. Edited() supplies
 * a record that differs from the defaults, so a value that was not stored or loaded shows up in
 * the comparison.
 */
#include "data/ConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/HostFileSystem.h"
#include "testing/MemoryFileSystem.h"
#include "testing/TempFolder.h"

namespace {

// The expected content of RANKORA.CFG, made by the same encoder that SaveConfig uses. It therefore
// proves that the bytes reach the file, not that the layout itself is right.
std::string Stored(const ConfigRecord& config) {
  const auto bytes = EncodeConfig(config);
  return {bytes.begin(), bytes.end()};
}

/// A record unlike the defaults in every kind of field, F and G pairs included.
ConfigRecord Edited() {
  ConfigRecord config = DefaultConfig();
  config.RenegadePath.Assign("C:\\RG\\RENEGADE.DAT");
  config.Active[2] = 1;
  config.BulletinFilename[2].Assign("TOPTEN");
  // Bits 1 to 7 are set, one for each letter A to G, so HasLetter is true for all seven in
  // bulletin 3.
  config.Contents[2] = 0xFE;
  config.Background[2] = BinFile;
  config.BinFilename[2].Assign("BACK");
  // Slot 0 is stored in RANKORA.CFG, while slots 5 and 6 below go to RANKORA.XY, so a round trip
  // needs both files.
  config.Coordinates[2][0] = {3, 4};
  config.Coordinates[2][5] = {5, 6};    // F
  config.Coordinates[6][6] = {79, 25};  // G of the last bulletin
  config.Title[4].Assign("Chatterboxes");
  config.UsersToList[4] = 21;
  return config;
}

TEST(ConfigFileTest, SaveWritesTheRecordAndTheCompanionAndLoadReadsThemBack) {
  MemoryFileSystem files;
  std::string message;
  ASSERT_TRUE(SaveConfig(files, Edited(), message)) << message;
  EXPECT_EQ(files.Bytes("RANKORA.CFG"), Stored(Edited()));
  // Built by hand rather than with the encoder, so the offsets are checked independently. A
  // bulletin takes four bytes: F of bulletin 3 starts at 4 * 2 = 8, and G of bulletin 7 at 4 * 6 +
  // 2 = 26.
  std::string companion(28, '\0');
  companion[8] = 5;  // bulletin 3: X, Y of F
  companion[9] = 6;
  companion[26] = 79;  // bulletin 7: X, Y of G
  companion[27] = 25;
  EXPECT_EQ(files.Bytes("RANKORA.XY"), companion);

  // Loading starts from the defaults, so whatever equals Edited() afterwards came from the files.
  ConfigRecord loaded = DefaultConfig();
  const LoadResult result = LoadConfig(files, loaded);
  EXPECT_EQ(result.Status, LoadStatus::Ok) << result.Message;
  EXPECT_EQ(loaded, Edited());
}

TEST(ConfigFileTest, WriteDefaultConfigStoresTheDefaultsAndZeroPairs) {
  MemoryFileSystem files;
  // Starts from an edited record to show that the caller's config is overwritten too, not just the
  // file.
  ConfigRecord config = Edited();
  std::string message;
  ASSERT_TRUE(WriteDefaultConfig(files, config, message)) << message;
  EXPECT_EQ(config, DefaultConfig());
  EXPECT_EQ(files.Bytes("RANKORA.CFG"), Stored(DefaultConfig()));
  // Zero pairs need no companion.
  EXPECT_FALSE(files.HasFile("RANKORA.XY"));
}

TEST(ConfigFileTest, TheCompanionIsWrittenOnceAPairIsSetAndKeptFromThenOn) {
  MemoryFileSystem files;
  ConfigRecord config = DefaultConfig();
  std::string message;
  // With the other 26 bytes zero, the search for a nonzero byte has to reach the very end to
  // decide that the companion is needed.
  config.Coordinates[6][6] = {3, 4};  // G of bulletin 7: the last pair of the file
  ASSERT_TRUE(SaveConfig(files, config, message)) << message;
  EXPECT_EQ(files.Bytes("RANKORA.XY"), std::string(26, '\0') + "\3\4");
  // Back to zero: the file that exists is replaced, not left with the old pair.
  config.Coordinates[6][6] = {};
  ASSERT_TRUE(SaveConfig(files, config, message)) << message;
  EXPECT_EQ(files.Bytes("RANKORA.XY"), std::string(28, '\0'));
}

TEST(ConfigFileTest, OnlyAMissingFileIsMissing) {
  MemoryFileSystem files;
  // A companion alone does not count as a configuration. LoadConfig returns before it reads this
  // file, so none of its sevens may appear in config.
  files.AddFile("RANKORA.XY", std::string(28, '\7'));
  ConfigRecord config = Edited();
  const LoadResult result = LoadConfig(files, config);
  EXPECT_EQ(result.Status, LoadStatus::NotFound);
  EXPECT_EQ(result.Message, "RANKORA.CFG was not found in the current folder.");
  EXPECT_EQ(config, Edited());
}

TEST(ConfigFileTest, FileSizesDecideBetweenLoadedAndDamaged) {
  const std::string record = Stored(Edited());
  struct Case {
    std::size_t Size;
    LoadStatus Status;
  };
  // 486 and 487 are the two sides of the limit: one byte short is damaged, the exact size loads.
  // 2000 shows that a longer file is accepted and cut to the record.
  for (const Case c : {Case{0, LoadStatus::Damaged}, Case{1, LoadStatus::Damaged},
                       Case{486, LoadStatus::Damaged}, Case{487, LoadStatus::Ok},
                       Case{2000, LoadStatus::Ok}}) {
    MemoryFileSystem files;
    // Pads the record with 0xEE and cuts it to size: 2000 bytes hold the 487 of the record and
    // 1513 of padding, which must not reach any field.
    std::string bytes = (record + std::string(2000, '\xEE')).substr(0, c.Size);
    files.AddFile("RANKORA.CFG", bytes);
    ConfigRecord config = DefaultConfig();
    const LoadResult result = LoadConfig(files, config);
    EXPECT_EQ(result.Status, c.Status) << c.Size;
    if (c.Status == LoadStatus::Damaged) {
      EXPECT_EQ(result.Message, "RANKORA.CFG is damaged (" + std::to_string(c.Size) +
                                    " of 487 bytes); delete it to use the defaults.");
      EXPECT_EQ(config, DefaultConfig());
    } else {
      ConfigRecord expected = Edited();
      // The F and G pairs are not in RANKORA.CFG, so without a companion they load as zero
      // although Edited() sets them.
      for (auto& pairs : expected.Coordinates) pairs[5] = pairs[6] = {};  // no companion
      EXPECT_EQ(config, expected) << c.Size;
    }
    EXPECT_EQ(files.Bytes("RANKORA.CFG"), bytes);  // a load never writes
    EXPECT_TRUE(files.Replaced().empty());
  }
}

TEST(ConfigFileTest, CompanionOfAnotherSizeGivesThePairsItHolds) {
  // 0 gives no pair, 3 ends in the middle of G of bulletin 1, 28 is the exact size, and 40 has 12
  // bytes that are ignored.
  for (const std::size_t size : {0, 3, 28, 40}) {
    MemoryFileSystem files;
    files.AddFile("RANKORA.CFG", Stored(DefaultConfig()));
    std::string companion;
    // The bytes count up from 1, so a zero in the result can only mean a byte the file lacks. With
    // size 3, bulletin 1 gets F = (1, 2) and G = (3, 0).
    for (std::size_t i = 0; i < size; ++i) companion += static_cast<char>(i + 1);
    files.AddFile("RANKORA.XY", companion);
    ConfigRecord config;
    ASSERT_EQ(LoadConfig(files, config).Status, LoadStatus::Ok);
    const auto byteAt = [&](std::size_t at) -> std::uint8_t { return at < size ? at + 1 : 0; };
    for (std::size_t b = 0; b < 7; ++b) {
      EXPECT_EQ(config.Coordinates[b][5], (XYPair{byteAt(4 * b), byteAt(4 * b + 1)})) << size;
      EXPECT_EQ(config.Coordinates[b][6], (XYPair{byteAt(4 * b + 2), byteAt(4 * b + 3)})) << size;
    }
  }
}

TEST(ConfigFileTest, NamesAreFoundWhateverTheirCaseAndSavedUnderTheirOwnName) {
  MemoryFileSystem files;
  files.AddFile("rankora.cfg", Stored(Edited()));
  // Its pairs are nonzero so that the check below proves this file was found under its mixed-case
  // name.
  files.AddFile("Rankora.Xy", std::string(28, '\2'));
  ConfigRecord config;
  ASSERT_EQ(LoadConfig(files, config).Status, LoadStatus::Ok);
  EXPECT_EQ(config.RenegadePath.View(), "C:\\RG\\RENEGADE.DAT");
  EXPECT_EQ(config.Coordinates[0][6], (XYPair{2, 2}));
  std::string message;
  ASSERT_TRUE(SaveConfig(files, DefaultConfig(), message)) << message;
  // The existing spelling is kept, and the record is replaced before the companion. The companion
  // is written although the default pairs are zero, because it exists already.
  EXPECT_EQ(files.Replaced(), (std::vector<std::string>{"rankora.cfg", "Rankora.Xy"}));
  EXPECT_FALSE(files.HasFile("RANKORA.CFG"));
}

// Whichever file cannot be read, the whole load fails. The reason stands alone in the message,
// without the outcome that SaveConfig appends to its own.
TEST(ConfigFileTest, UnreadableFilesAreRefusedWithTheReason) {
  struct Case {
    const char* Name;
    std::function<void(MemoryFileSystem&)> Damage;
    const char* Message;
  };
  const Case cases[] = {
      {"no permission", [](MemoryFileSystem& f) { f.SetUnreadable("RANKORA.CFG", true); },
       "Cannot read RANKORA.CFG: no permission to read it."},
      {"a folder",
       [](MemoryFileSystem& f) {
         // The file goes first, so that the folder can take its name.
         f.Remove("RANKORA.CFG");
         f.AddFolder("RANKORA.CFG");
       },
       "Cannot read RANKORA.CFG: it is a folder."},
      {"companion", [](MemoryFileSystem& f) { f.SetUnreadable("RANKORA.XY", true); },
       "Cannot read RANKORA.XY: no permission to read it."},
      {"read error",
       [](MemoryFileSystem& f) { f.InjectFault(FileFault::Read, "RANKORA.CFG", 100); },
       "Cannot read RANKORA.CFG: a read failed."},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.AddFile("RANKORA.CFG", Stored(Edited()));
    files.AddFile("RANKORA.XY", std::string(28, '\1'));
    c.Damage(files);
    ConfigRecord config = DefaultConfig();
    const LoadResult result = LoadConfig(files, config);
    EXPECT_EQ(result.Status, LoadStatus::Unreadable) << c.Name;
    EXPECT_EQ(result.Message, c.Message) << c.Name;
    // Holds for the companion case too, where RANKORA.CFG was already decoded: LoadConfig works on
    // a copy and assigns it to config only at the end.
    EXPECT_EQ(config, DefaultConfig()) << c.Name;
  }
}

// The companion case is the telling one. RANKORA.CFG is writable there and comes first in the
// writing order, so it stays unchanged only because both files are checked before either is
// replaced.
TEST(ConfigFileTest, ReadOnlyFilesAreLoadedButNeverReplaced) {
  for (const char* readOnly : {"RANKORA.CFG", "RANKORA.XY"}) {
    MemoryFileSystem files;
    files.AddFile("RANKORA.CFG", Stored(Edited()));
    files.AddFile("RANKORA.XY", std::string(28, '\1'));
    files.SetReadOnly(readOnly, true);
    ConfigRecord config;
    ASSERT_EQ(LoadConfig(files, config).Status, LoadStatus::Ok);
    std::string message;
    EXPECT_FALSE(SaveConfig(files, DefaultConfig(), message));
    EXPECT_EQ(message, std::string("Cannot write ") + readOnly +
                           ": it is read-only; the settings were not saved.");
    EXPECT_TRUE(files.Replaced().empty()) << readOnly;  // neither file touched
    EXPECT_EQ(files.Bytes("RANKORA.CFG"), Stored(Edited()));
  }
}

TEST(ConfigFileTest, FailedWritesKeepTheOldFilesAndNameTheFile) {
  struct Case {
    FileFault Fault;
    const char* Path;
    const char* Message;
  };
  const Case cases[] = {
      {FileFault::Write, "RANKORA.CFG",
       "Cannot write RANKORA.CFG: the write failed: disk full (injected); the settings were not "
       "saved."},
      {FileFault::Rename, "RANKORA.XY",
       "Cannot write RANKORA.XY: the rename failed (injected); RANKORA.CFG was saved, the F and G "
       "positions were not."},
      {FileFault::DieBeforeRename, "RANKORA.CFG",
       "Cannot write RANKORA.CFG: the program stopped before the rename (injected); the settings "
       "were not saved."},
      // Another run holds the settings: neither file is touched.
      {FileFault::Lock, "RANKORA.CFG",
       "RANKORA.CFG is locked by another process (injected); gave up after 30 seconds; the "
       "settings were not saved."},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.AddFile("RANKORA.CFG", Stored(Edited()));
    files.AddFile("RANKORA.XY", std::string(28, '\1'));
    files.InjectFault(c.Fault, c.Path);
    std::string message;
    EXPECT_FALSE(SaveConfig(files, DefaultConfig(), message));
    EXPECT_EQ(message, c.Message);
    // Looks only at the file with the fault, since in the RANKORA.XY case RANKORA.CFG already
    // holds the defaults.
    EXPECT_EQ(files.Bytes(c.Path),
              std::string(c.Path) == "RANKORA.XY" ? std::string(28, '\1') : Stored(Edited()));
    ConfigRecord config;
    // After a failed save the two files must still load, even when one is new and the other old.
    EXPECT_EQ(LoadConfig(files, config).Status, LoadStatus::Ok);
  }
}

TEST(ConfigFileTest, SaveIntoAFolderThatCannotBeWritten) {
  MemoryFileSystem files;
  files.SetFolderReadOnly("", true);
  ConfigRecord config;
  std::string message;
  // config becomes the defaults before the save is tried, so it has changed even though this
  // returns false.
  EXPECT_FALSE(WriteDefaultConfig(files, config, message));
  EXPECT_EQ(message,
            "Cannot write RANKORA.CFG: its folder cannot be written; the settings were not saved.");
  EXPECT_TRUE(files.Files().empty());
}

// The host refuses a read-only RANKORA.CFG even for root, and leaves both files byte-identical.
TEST(ConfigFileTest, HostKeepsAReadOnlyConfigurationEvenForRoot) {
  namespace fs = std::filesystem;
  const std::string folder = NewTempFolder("rankora-cfg").string();
  HostFileSystem files(folder);
  std::string message;
  ASSERT_TRUE(SaveConfig(files, Edited(), message)) << message;
  // Clears the owner's write bit, which is what SaveConfig looks at. Root may write in spite of
  // the mode, so the refusal has to come from that check and not from the system.
  fs::permissions(folder + "/RANKORA.CFG", fs::perms(0444));
  // Reads the file directly, not through HostFileSystem, and in binary mode so that line-end
  // translation cannot change the bytes.
  const auto read = [&](const char* name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string record = read("RANKORA.CFG");
  const std::string companion = read("RANKORA.XY");

  ConfigRecord config;
  EXPECT_EQ(LoadConfig(files, config).Status, LoadStatus::Ok);
  EXPECT_EQ(config, Edited());
  EXPECT_FALSE(SaveConfig(files, DefaultConfig(), message));
  EXPECT_EQ(message, "Cannot write " + folder + HostPathSeparator +
                         "RANKORA.CFG: it is read-only; the settings were not saved.");
  EXPECT_EQ(read("RANKORA.CFG"), record);
  EXPECT_EQ(read("RANKORA.XY"), companion);
  // Just the record and its companion: a temporary file left behind by the refused save would make
  // it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  // Windows removes no read-only file.
  fs::permissions(folder + "/RANKORA.CFG", fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(folder);
}

}  // namespace
