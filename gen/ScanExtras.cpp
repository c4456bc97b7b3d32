#include "gen/ScanExtras.h"

#include "platform/AsciiCase.h"

namespace {

std::string_view WithoutTrailingBlanks(std::string_view name) {
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

}  // namespace

ExcludedNames::ExcludedNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) Names_.push_back(UpperCase(WithoutTrailingBlanks(name)));
}

bool ExcludedNames::Holds(std::string_view name) const {
  name = WithoutTrailingBlanks(name);
  for (const std::string& excluded : Names_) {
    if (excluded.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = UpperCaseAscii(name[i]) == excluded[i];
    }
    if (same) return true;
  }
  return false;
}

Counters CountersOf(const UserRecord& user) {
  return {user.UploadKb, user.DownloadKb, user.UploadFiles, user.DownloadFiles, user.Posts,
          user.Calls};
}

void UserCapture::Reserve(std::uint64_t records) {
  Users_.assign(records > FirstRankedUser ? records - FirstRankedUser : 0, CapturedUser{});
  Fixed_ = true;
}

void UserCapture::Put(std::uint64_t record, const UserRecord& user, bool leftOut) {
  const std::uint64_t at = record - FirstRankedUser;
  if (at >= Users_.size()) {
    if (Fixed_) return;
    Users_.resize(at + 1);
  }
  CapturedUser& kept = Users_[at];
  kept.Name = user.Name;
  kept.Values = CountersOf(user);
  kept.Live = true;
  kept.LeftOut = leftOut;
}
