// LoadResult: how reading one of the program's input files went, the one answer of every loader
// that can fail and tell why (settings, board files, background screens, the user scan).
#pragma once

#include <string>
#include <utility>

enum class LoadStatus {
  Ok,
  NotFound,    ///< the name leads to no file
  Unreadable,  ///< the file is there but cannot be opened or read (permission, a folder)
  Damaged,     ///< the file was opened but does not hold what is needed (too short, cut off)
};

struct LoadResult {
  LoadStatus Status = LoadStatus::Ok;
  std::string Message;  ///< one line naming the file; empty when Ok

  static LoadResult Failed(LoadStatus status, std::string message) {
    return {status, std::move(message)};
  }
  bool Ok() const { return Status == LoadStatus::Ok; }
};
