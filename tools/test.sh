#!/usr/bin/env bash
# The whole test command: installs what a fresh Debian machine lacks (tools/prerequisites.sh),
# then runs the normal build and its test suite (the install test among them), the delivery
# checks (manual pages, the .deb and .tar.gz: tools/check-package.sh), a minute of each fuzz
# target, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows
# program cross-built with mingw-w64, its tests run under wine (the windows preset, after the
# default one, whose Linux build it is compared with). Stops at the first step that fails, with
# its exit code.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/prerequisites.sh test
cmake --workflow --preset default
tools/check-package.sh build/default
fuzz/run.sh 60
cmake --workflow --preset sanitize
cmake --workflow --preset windows
