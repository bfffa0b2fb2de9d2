#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails on an include that goes up or sideways between the source folders,
# naming file:line and both folders, and on a Qt header in model/ or lesson/.
# Each folder may include the folders after its name below. The project's
# includes are by bare file name, found through each folder's include
# directory, so a name unique among these folders is exactly the file the
# compiler opens: the check refuses a name held by two folders and a quoted
# include by a path. tests/, bench/, fuzz/ and tools/ may include any folder.
set -euo pipefail
cd "$(dirname "$0")/.."
rules='
model: model
lesson: lesson model
app: app lesson model
exercise: exercise app lesson model
diagram: diagram app lesson model
program: program exercise diagram app lesson model
'
# The folders there are: a front end may not be made yet.
folders=()
while IFS=: read -r folder _; do
    if [[ -n $folder && -d $folder ]]; then
        folders+=("$folder")
    fi
done <<<"$rules"
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) |
    LC_ALL=C sort)
awk -v rules="$rules" -v searched="${folders[*]/%//}" '
BEGIN {
    split(rules, lines, "\n")
    for (i in lines) {
        if (split(lines[i], parts, ":") == 2) {
            may[parts[1]] = parts[2] " "
            listed = parts[2]
            gsub(/ +/, "/, ", listed)
            sub(/^\/, /, "", listed)
            said[parts[1]] = listed "/"
        }
    }
    # Each name and its folder; a configured header by the name it is made as.
    for (i = 1; i < ARGC; i++) {
        name = ARGV[i]
        sub(/.*\//, "", name)
        sub(/\.in$/, "", name)
        folder = ARGV[i]
        sub(/\/.*/, "", folder)
        if (name in home && home[name] != folder) {
            printf "%s: %s is also a file of %s/: an include of it could open either\n", ARGV[i], name, home[name]
            faults++
        }
        home[name] = folder
    }
}
FNR == 1 {
    folder = FILENAME
    sub(/\/.*/, "", folder)
}
/^[ \t]*#[ \t]*include[ \t]*["<]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quoted = substr(line, 1, 1) == "\""
    name = substr(line, 2)
    sub(/[">].*/, "", name)
    if (quoted && name ~ /\//) {
        printf "%s:%d: includes \"%s\" by a path: a header of these folders is included by its name\n", FILENAME, FNR, name
        faults++
    } else if (name in home) {
        if (index(" " may[folder], " " home[name] " ") == 0) {
            printf "%s:%d: %s/ includes %s of %s/: %s/ may include only %s\n", FILENAME, FNR, folder, name, home[name], folder, said[folder]
            faults++
        }
    } else if (quoted && name !~ /\.moc$|^moc_|^ui_/) {
        # Only what moc and uic make from a file is not in the folders.
        printf "%s:%d: includes \"%s\", which is no file of %s\n", FILENAME, FNR, name, searched
        faults++
    } else if ((folder == "model" || folder == "lesson") && name ~ /^Q|^q[a-z]*\.h$/) {
        printf "%s:%d: %s/ includes <%s>: model/ and lesson/ are plain C++, without Qt\n", FILENAME, FNR, folder, name
        faults++
    }
}
END { exit faults > 0 }
' "${files[@]}" || {
    echo "includes that break the layers of the source folders (above)" >&2
    exit 1
}
echo "${#files[@]} files of ${folders[*]/%//} include only the folders below them"
