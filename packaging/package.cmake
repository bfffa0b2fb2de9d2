# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# `cpack -G DEB` makes a Debian package of what `cmake --install` puts in place.
# Its dependencies come from the Qt libraries the program links (dpkg-shlibdeps);
# the font is not linked but chosen by name, and Qt's Russian texts are loaded
# by name, so both are named here. Debian wants
# a manual page, a changelog and a copyright file beside the program, the
# first two compressed.
set(MESI_PACKAGE_MAINTAINER "MESI simulator developers <mesi-simulator@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the .deb and its changelog")

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${packaging_dir}/changelog.in ${packaging_out}/changelog @ONLY)
foreach(name IN ITEMS changelog mesi-simulator.1)
    if(name STREQUAL changelog)
        set(source ${packaging_out}/changelog)
    else()
        set(source ${packaging_dir}/${name})
    endif()
    add_custom_command(OUTPUT ${packaging_out}/${name}.gz
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${source} ${packaging_out}/${name}.gz
        DEPENDS ${source}
        VERBATIM)
    list(APPEND packaging_compressed ${packaging_out}/${name}.gz)
endforeach()
add_custom_target(mesi_packaging_docs ALL DEPENDS ${packaging_compressed})

include(GNUInstallDirs)
install(FILES ${packaging_out}/mesi-simulator.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_out}/changelog.gz ${packaging_dir}/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/mesi-simulator)

set(CPACK_PACKAGE_NAME mesi-simulator)
set(CPACK_PACKAGE_CONTACT "${MESI_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive simulator of the MESI cache-coherence protocol")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Four processors, each with a private cache of twelve lines, share a main\n"
    "memory of twelve blocks. Pick a processor and an operation, click a memory\n"
    "block, and watch the protocol act on all four caches. The window is in\n"
    "Russian.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
include(CPack)
