/*
 * Trims and upper-cases the excluded names once, when the list is built, so that a lookup only has
 * to treat the user's name the same way while comparing.
 */
#include "data/ExcludedNames.h"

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
    // Equal sizes are needed before the loop, which indexes excluded by the positions of name.
    if (excluded.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = UpperCaseAscii(name[i]) == excluded[i];
    }
    if (same) return true;
  }
  return false;
}
