#include "editor/HeaderSampleScreen.h"

#include <gtest/gtest.h>

#include "testing/ScreenDump.h"

namespace {

// The whole stored picture, cell for cell, the cells where it differs from what the header-box
// code would draw included.
TEST(HeaderSampleScreen, IsTheGoldenImage) {
  EXPECT_EQ(CheckGoldenScreen(HeaderSampleScreen(),
                              RANKORA_SOURCE_DIR "/editor/HeaderSampleScreen.golden",
                              "The picture of the ten header styles"),
            "");
}

}  // namespace
