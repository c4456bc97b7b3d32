#include "app/StartupScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/ScreenDump.h"

namespace {

// The whole image, cell for cell: the shaded letters, the rules, the cyan band of the product
// and credit lines (with this build's version, centred), and the blinking wait line.
TEST(StartupScreen, IsTheGoldenImage) {
  EXPECT_EQ(CheckGoldenScreen(StartupScreen(), RANKORA_SOURCE_DIR "/app/StartupScreen.golden",
                              "The start-up screen of Rankora v" RANKORA_VERSION),
            "");
}

}  // namespace
