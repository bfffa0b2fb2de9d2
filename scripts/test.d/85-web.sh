#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The page: Qt for the web (built once into the cache), the page and the tests
# under node and in headless Chromium, then the page itself opened in Chromium
# on the loopback address: on a laptop's and a phone's screen, by mouse and by
# touch, over a throttled line (its bytes and timings printed), and a read
# taking a Modified copy clicked through, with pictures kept in
# build/web/shots. Skipped inside a debootstrapped root, where the
# fresh-machine stage runs the suite again: it ran here already.
set -euo pipefail
if ischroot; then
    echo "85-web: skipped inside a debootstrapped root"
    exit 0
fi
scripts/web.sh
# Where the controls the page tests click stand, from the native build.
MESI_CONTROL_PLACES=$(scripts/control-places.sh gcc)
export MESI_CONTROL_PLACES
node web/page-tests.mjs build/web/site build/web/shots/page
node web/screenshots.mjs build/web/site build/web/shots
