# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DVERSION=X.Y.Z -DSOURCE_DIR=DIR -P check-version.cmake
# The version lives in project(VERSION); every other place that names the
# newest release must name the same version, and the same date: CHANGELOG.md,
# the AppStream <releases>, the Debian changelog and the manual page.
# Prints each disagreement and fails when there is one.
foreach(var VERSION SOURCE_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "usage: cmake -DVERSION=X.Y.Z -DSOURCE_DIR=DIR -P check-version.cmake")
    endif()
endforeach()

set(failures "")
set(VERSION_FROM "project(VERSION) in CMakeLists.txt")
set(DATE_FROM CHANGELOG.md)
# read_first(FILE REGEX) sets `match` to the first line of FILE matching REGEX
# and `group1`... to its groups; an empty `match` when none does.
function(read_first file regex)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${regex}" ENCODING UTF-8)
    set(match "")
    if(lines)
        list(GET lines 0 match)
        string(REGEX MATCH "${regex}" match "${match}")
    endif()
    set(match "${match}" PARENT_SCOPE)
    foreach(n 1 2 3)
        set(group${n} "${CMAKE_MATCH_${n}}" PARENT_SCOPE)
    endforeach()
endfunction()
macro(expect place what found)
    if(NOT "${found}" STREQUAL "${${what}}")
        string(APPEND failures "${place}: ${what} is \"${found}\", ${${what}_FROM} says \"${${what}}\"\n")
    endif()
endmacro()

# CHANGELOG.md: the newest entry comes first, "## 1.0.0 (2026-12-22)".
read_first(CHANGELOG.md "^## ([0-9][0-9.]*) \\(([0-9-]+)\\)")
if(NOT match)
    message(FATAL_ERROR "CHANGELOG.md: no entry \"## VERSION (YYYY-MM-DD)\"")
endif()
set(DATE ${group2})
expect(CHANGELOG.md VERSION "${group1}")

set(metainfo data/io.github.mesi_simulator.simulator.metainfo.xml)
read_first(${metainfo} "<release version=\"([^\"]*)\" date=\"([^\"]*)\"")
expect(${metainfo} VERSION "${group1}")
expect(${metainfo} DATE "${group2}")

# The Debian changelog: "mesi-simulator (1.0.0) unstable; ..." and its
# trailer's RFC 5322 date, "Tue, 22 Dec 2026 12:00:00 +0000".
read_first(packaging/changelog.in "^mesi-simulator \\(([^)]*)\\)")
expect(packaging/changelog.in VERSION "${group1}")
read_first(packaging/changelog.in "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${group2}" month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
set(day ${group1})
set(year ${group3})
if(month LESS 10)
    set(month 0${month})
endif()
if(day LESS 10)
    set(day 0${day})
endif()
expect(packaging/changelog.in DATE "${year}-${month}-${day}")

# The manual page's title line: .TH NAME 1 DATE "mesi-simulator VERSION" ...
read_first(packaging/mesi-simulator.1 "^\\.TH [^ ]+ 1 ([0-9-]+) \"mesi-simulator ([^\"]*)\"")
expect(packaging/mesi-simulator.1 VERSION "${group2}")
expect(packaging/mesi-simulator.1 DATE "${group1}")

if(failures)
    message(FATAL_ERROR "the newest release is named differently:\n${failures}")
endif()
message(STATUS "version ${VERSION} of ${DATE} agrees in CHANGELOG.md, the AppStream file, the Debian changelog and the manual page")
