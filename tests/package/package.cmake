# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry, the metainfo, the install tree and the Debian package; the Windows
# resources, compiled here with MinGW-w64's windres.
set(package ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME tst_desktopfiles
         COMMAND bash ${package}/tst_desktopfiles.sh ${PROJECT_SOURCE_DIR}/resources)
add_test(NAME tst_package
         COMMAND bash ${package}/tst_package.sh ${PROJECT_BINARY_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/package $<CONFIG> ${CMAKE_CXX_COMPILER})
add_test(NAME tst_package_winres
         COMMAND bash ${package}/tst_package_winres.sh ${PROJECT_SOURCE_DIR}/resources
                 ${PROJECT_BINARY_DIR}/windows ${CMAKE_CURRENT_BINARY_DIR}/winres)
set_tests_properties(tst_desktopfiles tst_package tst_package_winres PROPERTIES
                     TIMEOUT 240 SKIP_RETURN_CODE 77)
