// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Makes Liberation Sans, the window's font, available where the system lacks
// it (Windows, browsers) from a copy built into the program. Elsewhere the
// system's copy serves and this does nothing. Call after the QApplication is
// made, before the window.
#ifdef MESI_EMBEDDED_FONT
void RegisterEmbeddedFont();
#else
inline void RegisterEmbeddedFont() {}
#endif
