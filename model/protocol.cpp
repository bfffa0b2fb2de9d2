// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol.h"

const ProtocolTable& TableInUse() {
    return TableOf(CurrentProtocol);
}
