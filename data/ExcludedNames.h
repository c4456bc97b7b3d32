// ExcludedNames: the names of the [Rankora] Exclude= lines of RANKORA.INI, as the lists compare
// them with the names of USERS.DAT.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The names of the [Rankora] Exclude= lines: ASCII letters compare without regard to case,
/// other bytes exactly, and blanks at the end of either name do not count.
class ExcludedNames {
 public:
  ExcludedNames() = default;
  explicit ExcludedNames(const std::vector<std::string>& names);
  bool Empty() const { return Names_.empty(); }
  /// True when name (the stored bytes of a user's name) is one of them.
  bool Holds(std::string_view name) const;

 private:
  std::vector<std::string> Names_;  ///< upper-cased, without trailing blanks
};
