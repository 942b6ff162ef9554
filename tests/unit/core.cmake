# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt-free tests of the computation core, for every build including the cross builds.
add_executable(core_cases ${CMAKE_CURRENT_LIST_DIR}/core_cases.cpp)
target_link_libraries(core_cases PRIVATE ballthrow_core)
ballthrow_warnings(core_cases)
add_test(NAME core_cases COMMAND core_cases)

# Where the x87 hardware is there to compare with (and is the type in use).
if(BALLTHROW_LONG_DOUBLE_IS_X87 AND NOT BALLTHROW_PORTABLE_EXTENDED)
    add_executable(tst_extended_diff ${CMAKE_CURRENT_LIST_DIR}/tst_extended_diff.cpp)
    target_link_libraries(tst_extended_diff PRIVATE ballthrow_core)
    ballthrow_warnings(tst_extended_diff)
    add_test(NAME tst_extended_diff COMMAND tst_extended_diff 100000)
    set_tests_properties(tst_extended_diff PROPERTIES TIMEOUT 300)
    # The table is the same when the process runs at 53-bit precision, as Windows may.
    add_test(NAME core_cases_precision53
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:core_cases>
                     "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -P ${CMAKE_CURRENT_LIST_DIR}/same_lines.cmake)
endif()

# The page's core (emscripten) as the page loads it, under node, code from strings refused.
if(TARGET ballthrow_web)
    add_test(NAME web_module
             COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --disallow-code-generation-from-strings
                     ${CMAKE_CURRENT_LIST_DIR}/web_module.js $<TARGET_FILE:ballthrow_web>)
endif()
