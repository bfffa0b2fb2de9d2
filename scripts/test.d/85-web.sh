#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The page: Qt for the web (built once into the cache, or unpacked from a
# seed; the first lines say which), the page and the tests under node and in
# headless Chromium, and the page's server under faults. Then the page
# itself, opened in Chromium on the loopback address: on laptops', small
# screens' and phones' screens, by mouse and by touch, every control drawn,
# the exercises beside the window; the site around it (each file's cache
# headers, a second visit and one with no server, the guide, the download
# page, every link); what a first and a second visit cost over a slow line,
# printed; and a read taking a Modified copy clicked through. Pictures are
# kept in build/web/shots. Skipped inside a debootstrapped root, where the
# fresh-machine stage runs the suite again: it ran here already.
set -euo pipefail
if ischroot; then
    echo "85-web: skipped inside a debootstrapped root"
    exit 0
fi
scripts/web.sh
node --test-reporter=tap --test-reporter-destination=stdout \
    --test-reporter=tap --test-reporter-destination=build/web/static-server-tests.tap \
    web/static-server-tests.mjs
# Where the controls the page tests click stand, from the native build.
MESI_CONTROL_PLACES=$(scripts/control-places.sh gcc)
export MESI_CONTROL_PLACES
node web/page-tests.mjs build/web/site build/web/shots/page
node web/site-tests.mjs build/web/site build/web/shots/site
node web/page-figures.mjs build/web/site
node web/screenshots.mjs build/web/site build/web/shots
