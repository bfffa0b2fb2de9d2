#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# build-deb.sh SOURCE: in a fresh root, installs what building the .deb needs
# and the checks of the package stage, which builds it with Debian's flags,
# finds no lintian error in it, installs it and starts it. Leaves the .deb
# beside SOURCE.
set -euo pipefail
cd "$1"
scripts/install-deps.sh package
apt-get install -y -qq --no-install-recommends lintian desktop-file-utils appstream >/dev/null
bash scripts/test.d/50-package.sh
cp build/package/mesi-simulator_*.deb ..
