#!/usr/bin/env bash
# The whole test command: installs what a fresh Debian machine lacks (tools/prerequisites.sh),
# then runs the normal build and its test suite, a minute of each fuzz target, and the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer. Stops at the first step that
# fails, with its exit code.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/prerequisites.sh test
cmake --workflow --preset default
fuzz/run.sh 60
cmake --workflow --preset sanitize
