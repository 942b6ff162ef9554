# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program as its users meet it: a real window under Xvfb, with and without a window
# manager; a Wayland window under a headless weston; the accessibility bus; Orca.
set(session ${CMAKE_CURRENT_LIST_DIR})

# The in-process rendering of the same presses, which the real window's pixels must match.
add_executable(realwindow_reference ${session}/realwindow_reference.cpp)
target_include_directories(realwindow_reference PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../unit)
target_link_libraries(realwindow_reference PRIVATE ballthrow_lib ballthrow_plain_picture Qt6::Test)
ballthrow_warnings(realwindow_reference)
# The real-window cases (pytest, test_realwindow.py), each a test of its own, by the names
# the file gives them; without pytest they cannot be listed, and one test says so.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${session}/test_realwindow.py)
ballthrow_cases(realwindow_cases realwindow /usr/bin/python3 ${session}/realwindow.py --list)
foreach(case IN LISTS realwindow_cases)
    string(REPLACE "-" "_" name "realwindow_${case}")
    add_test(NAME ${name}
             COMMAND /usr/bin/python3 ${session}/realwindow.py ${case}
                     $<TARGET_FILE:ballthrow> $<TARGET_FILE:realwindow_reference>
                     ${CMAKE_CURRENT_BINARY_DIR}/realwindow/${case})
    set_tests_properties(${name} PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
endforeach()

# What a screen reader is told over the accessibility bus (pytest, Debian's python3 with
# pyatspi): the program on Wayland, under a headless weston, and under X11 (Xvfb); the
# fixtures' files and the screenshot in the folder of the test's name.
foreach(platform wayland x11)
    set(name atspi_${platform})
    if(platform STREQUAL "wayland")
        set(name wayland)
    endif()
    add_test(NAME ${name}
             COMMAND /usr/bin/python3 ${session}/run.py ${session}/test_atspi.py
                     --program $<TARGET_FILE:ballthrow> --platform ${platform}
                     --basetemp ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
endforeach()

# The window with a real screen reader (Orca) under X11, driven from the keyboard.
add_test(NAME orca
         COMMAND /usr/bin/python3 ${session}/run.py ${session}/test_orca.py
                 --program $<TARGET_FILE:ballthrow> --platform x11 --basetemp ${CMAKE_CURRENT_BINARY_DIR}/orca)
set_tests_properties(orca PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
