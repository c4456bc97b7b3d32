// The users of a sample board: a fixed cast of about sixty invented callers whose counters show
// what the bulletins have to handle (an excluded user, posts without calls, ties, a six-digit
// kilobyte count, a name of the full 36 characters), or any number of random users for big
// boards.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/UsersDat.h"

/// Records 0 and 1 of every board: Renegade keeps no caller there and the program never ranks
/// them, so record 1 (the sysop) carries counters that would top every list if it did.
UserRecord PlaceholderUser(int record);

/// The fixed cast of the sample board, in file order (records 2 onwards).
std::vector<UserRecord> SampleUsers();

/// Adds to user (the number-th random user of the board of that seed) what it did on days 1 to
/// days: each day a fifth of the users, picked by seed, number and day, call and post a little
/// and transfer a few files. The same arguments give the same counters on every platform.
void AddDaysOfActivity(UserRecord& user, std::uint64_t seed, std::uint64_t number, int days);

/// Deterministic random users: the same seed gives the same sequence on every platform.
class RandomUsers {
 public:
  explicit RandomUsers(std::uint64_t seed) : State_(seed) {}
  /// The next user: a made-up handle and counters spread the way a real board's are, a few
  /// heavy callers and traders among many occasional ones; about one in a hundred is excluded.
  void Next(UserRecord& user);
  /// 64 random bits.
  std::uint64_t NextBits();

 private:
  std::uint64_t Below(std::uint64_t bound);  ///< 0 .. bound - 1
  /// 0 .. 2^magnitudes - 2, each power of two as likely as the next: a long tail.
  std::uint64_t Spread(int magnitudes);
  std::uint64_t State_;
};
