// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transfer_caption_qt.h"

#include "transfer_caption.h"

QString TransferCaption(const Transfer& shown) {
    const Text caption = ShownTransferCaption(shown);
    return QString::fromUtf8(caption.Chars, caption.Length);
}
