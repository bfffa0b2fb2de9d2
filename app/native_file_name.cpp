// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "native_file_name.h"

#include "utf8.h"

namespace {

// Turns file names from bytes to QString and back so that bytes which are not UTF-8 survive the
// round trip. Decoding shifts each such byte up by EscapedByte, and encoding subtracts it again:
// 0xE9 becomes U+DCE9, then 0xE9.
constexpr char16_t EscapedByte = 0xDC00; // U+DC80..U+DCFF carry the bytes 0x80..0xFF

} // namespace

QString DecodeNativeText(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        // Zero means no sequence starts here: one byte is escaped and dropped, so the loop still
        // advances and the next byte is tried afresh.
        if (length == 0) {
            text +=
                QChar(static_cast<char16_t>(EscapedByte + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
        } else {
            text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

std::string NativeFileName(const QString& name) {
#ifdef _WIN32
    return name.toStdString();
#else
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()));
    qsizetype start = 0; // of the run of text not yet encoded
    const auto encodeRun = [&](qsizetype end) {
        bytes += QStringView(name).mid(start, end - start).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // A low surrogate after a high one belongs to a real character and stays in the run:
        // U+1F480 is D83D DC80, and taking its DC80 for an escaped 0x80 would break it.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        if (!paired && unit >= EscapedByte + 0x80 && unit <= EscapedByte + 0xFF) {
            encodeRun(i);
            bytes += static_cast<char>(unit - EscapedByte);
            start = i + 1;
        }
    }
    encodeRun(name.size());
    return bytes;
#endif
}
