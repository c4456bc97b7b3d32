/*
 * Checks the key rule at both ends of the letters and on '`' and '{', the codes right beside them.
 */
#include "editor/UpperCase.h"

#include <gtest/gtest.h>

#include "console/ConsoleBackend.h"

namespace {

TEST(UpperCase, KeysFollowTheSameRule) {
  EXPECT_EQ(UpperCaseKey('a'), 'A');
  EXPECT_EQ(UpperCaseKey('z'), 'Z');
  EXPECT_EQ(UpperCaseKey('q'), 'Q');
  for (int key : std::initializer_list<int>{'`', '{', 'Q', '1', '\r', 0x1B, 0xE1, KeyNoCharacter}) {
    EXPECT_EQ(UpperCaseKey(key), key) << key;
  }
}

}  // namespace
