#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Liberation Sans cut to the characters a page of the simulator can show.

The page downloads the window's font with the program: the whole of it is a
sixth of the first visit, mostly Greek, Vietnamese and phonetic letters no
text of the program has. Kept: Latin (with Latin-1 and Extended-A, for names
of files), Cyrillic whole, punctuation («», —, …, ‹›), №, arrows, mathematical
signs and geometric shapes, hinting and kerning as they are. The font's
licence reserves the name Liberation to the original: the cut is named
FAMILY, and the program takes it for Liberation Sans.

    subset-font.py SOURCE.ttf DEST.ttf FAMILY
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

KEPT = [
    (0x0020, 0x007E),  # Basic Latin
    (0x00A0, 0x017F),  # Latin-1 and Latin Extended-A
    (0x0400, 0x052F),  # Cyrillic and its supplement
    (0x2000, 0x206F),  # general punctuation
    (0x20A0, 0x20BF),  # currency signs
    (0x2100, 0x214F),  # letterlike symbols: №
    (0x2190, 0x21FF),  # arrows
    (0x2200, 0x22FF),  # mathematical operators
    (0x25A0, 0x25FF),  # geometric shapes
    (0xFFFD, 0xFFFD),  # the replacement character
]


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: subset-font.py SOURCE.ttf DEST.ttf FAMILY")
    source, dest, family = sys.argv[1:]
    font = TTFont(source)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a timestamp of FontForge's
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for first, last in KEPT for c in range(first, last + 1)])
    subsetter.subset(font)
    postscript = family.replace(" ", "")
    names = font["name"]
    renamed = {
        1: family,
        3: f"{postscript}-Regular; subset of Liberation Sans",
        4: family,
        6: f"{postscript}-Regular",
        16: family,
    }
    for record in list(names.names):
        if record.nameID in renamed:
            names.setName(renamed[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
    font.save(dest)


main()
