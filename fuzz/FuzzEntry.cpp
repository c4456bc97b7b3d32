// The libFuzzer entry of every target: CMake builds this file once per target, naming the
// target's check (FUZZ_CHECK, declared in FUZZ_CHECK_HEADER). The checks live outside this file
// so that a failing input can be replayed by an ordinary test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include FUZZ_CHECK_HEADER

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = FUZZ_CHECK(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s check failed: %s\n", FUZZ_TARGET, problem.c_str());
    std::abort();
  }
  return 0;
}
