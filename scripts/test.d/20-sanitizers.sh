#!/usr/bin/env bash
# The whole suite, window tests included, built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (the preset "sanitizers",
# which also sets their options). Every report is fatal, so a report fails its
# test. LeakSanitizer runs too, without suppressions: Qt's offscreen platform
# leaves nothing behind that it reports.
set -euo pipefail
exec bash "$(dirname "$0")/../build-and-test.sh" sanitizers
