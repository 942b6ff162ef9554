# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# In-process tests: one executable per behaviour, run by CTest on the offscreen platform.
set(unit ${CMAKE_CURRENT_LIST_DIR})

function(ballthrow_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
    add_executable(${name} ${unit}/${name}.cpp ${unit}/fixture.h)
    target_link_libraries(${name} PRIVATE ballthrow_lib Qt6::Test)
    ballthrow_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${arg_ENVIRONMENT}" TIMEOUT 120)
endfunction()

ballthrow_test(tst_numtext)
# The window opens where it is stored only on a screen it fits: a full HD one here, its
# windows framed (offscreen frames are 2 pixels wide, and full screen drops them).
ballthrow_test(tst_window ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${unit}/offscreen-1920x1080.json")
ballthrow_test(tst_hitcheck)
ballthrow_test(tst_errorreport)
# Long reports on a screen narrower and lower than the report would like to be.
add_test(NAME tst_errorreport_small COMMAND tst_errorreport longText)
set_tests_properties(tst_errorreport_small PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${unit}/offscreen-480x360.json")
# Readable text under a light and a dark theme, the way a desktop picks one.
ballthrow_test(tst_theme ENVIRONMENT QT_STYLE_OVERRIDE=Fusion EXPECT_STYLE=Fusion)
add_test(NAME tst_theme_dark COMMAND tst_theme)
set_tests_properties(tst_theme_dark PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Adwaita-Dark;EXPECT_STYLE=Adwaita-Dark")
ballthrow_test(tst_canvas)
ballthrow_test(tst_plot)
ballthrow_test(tst_windowicon)
target_compile_definitions(tst_windowicon PRIVATE BALLTHROW_ICONS="${PROJECT_SOURCE_DIR}/resources/icons")
add_test(NAME tst_plot_hidpi COMMAND tst_plot shownAsDrawn)
set_tests_properties(tst_plot_hidpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")

# The separators come from the user's locale, whichever variable names it.
add_executable(tst_separators ${unit}/tst_separators.cpp)
target_link_libraries(tst_separators PRIVATE ballthrow_lib Qt6::Test)
ballthrow_warnings(tst_separators)
function(separators_test label decimal group)
    add_test(NAME tst_separators_${label} COMMAND tst_separators)
    set_tests_properties(tst_separators_${label} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;LC_ALL=;LC_NUMERIC=;LANG=;${ARGN};EXPECT_DECIMAL=${decimal};EXPECT_GROUP=${group}")
endfunction()
separators_test(c "." "," LC_ALL=C)
separators_test(ru "," "U+00A0" LC_ALL=ru_RU.UTF-8)
separators_test(numeric "," "." LC_NUMERIC=de_DE.UTF-8 LANG=en_US.UTF-8)
# Persian: the Arabic decimal and thousands separators, neither a point nor a comma.
separators_test(fa "U+066B" "U+066C" LC_ALL=fa_IR.UTF-8)

# The answers to the error report are checked on a child process that starts up as the
# program does.
add_executable(report_child ${unit}/report_child.cpp)
target_link_libraries(report_child PRIVATE ballthrow_lib)
ballthrow_warnings(report_child)
target_compile_definitions(tst_errorreport PRIVATE REPORT_CHILD="$<TARGET_FILE:report_child>")
add_dependencies(tst_errorreport report_child)


# --- Desktop: accessible names and keyboard-only use ----------------------------------------
ballthrow_test(tst_accessibility)

# The extended types: the chosen one against the format's rules, the software one against
# the x87 hardware, and the Qt-free table of cases that the cross builds run too.
ballthrow_test(tst_extended)
include(${unit}/core.cmake)

# Hardening: the arithmetic against GNU MPFR, and the window under random use.
ballthrow_test(tst_differential)
target_include_directories(tst_differential SYSTEM PRIVATE ${MPFR_INCLUDE_DIR} ${GMP_INCLUDE_DIR})
ballthrow_test(tst_random)
ballthrow_test(tst_differential_canvas)
target_link_libraries(tst_differential_canvas PRIVATE ballthrow_plain_picture)
