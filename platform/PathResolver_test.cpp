#include "platform/PathResolver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

/// A few folders and files, and how often the walk asked about each path.
class CountingView : public DirectoryView {
 public:
  std::map<std::string, EntryKind> Entries = {
      {"MISC", EntryKind::Folder}, {"MISC/TOPUL.MSG", EntryKind::File},
      {"Other", EntryKind::Folder}, {"Other/Sub", EntryKind::Folder}};
  std::map<std::string, int> Asked;

  EntryKind KindOf(const std::string& hostPath) override {
    ++Asked[hostPath];
    const auto found = Entries.find(hostPath);
    return found == Entries.end() ? EntryKind::None : found->second;
  }
  std::vector<std::string> NamesIn(const std::string& hostFolder) override {
    ++Asked[hostFolder + "/*"];
    std::vector<std::string> names;
    for (const auto& [path, kind] : Entries) {
      const std::size_t slash = path.rfind('/');
      const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
      if (folder == hostFolder) names.push_back(path.substr(slash + 1));
    }
    return names;
  }
};

}  // namespace

TEST(ResolvedFolderTest, NamesOfOneFolderWalkItOnceAndResolveAsAlone) {
  const char* names[] = {"MISC\\TOPUL.MSG", "MISC\\TOPDL.MSG", "misc\\NEW.MSG",
                         "OTHER\\SUB\\A.MSG", "OTHER\\SUB\\B.MSG", "NONE\\C.MSG", "MISC\\D.MSG",
                         "MISC\\", "MISCTOPUL.MSG"};
  CountingView alone;
  CountingView walked;
  ResolvedFolder folder;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string expected, expectedMessage, host, message;
    const bool ok =
        ResolveDosName(alone, name, ResolveGoal::ForWrite, expected, expectedMessage, nullptr);
    EXPECT_EQ(ResolveDosName(walked, name, ResolveGoal::ForWrite, host, message, &folder), ok);
    EXPECT_EQ(host, expected);
    EXPECT_EQ(message, expectedMessage);
  }
  // A walk asks twice about each folder on the way. With the folder kept, MISC is walked for the
  // first name, for "misc" (another spelling), after the names of other folders, and as the
  // file "MISC\" that is a folder; alone, for each of its five names.
  EXPECT_EQ(walked.Asked["MISC"], 2 * 4);
  EXPECT_EQ(alone.Asked["MISC"], 2 * 5);
  EXPECT_EQ(walked.Asked["Other/Sub"], 2);
  EXPECT_EQ(alone.Asked["Other/Sub"], 2 * 2);
}
