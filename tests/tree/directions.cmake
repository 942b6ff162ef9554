# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of shell code use each other one way: scripts/ (the release, the page and
# their helpers) may name cross/ and shell/, cross/ (the cross builds and their roots) only
# shell/, and shell/ (what every script sources: the steps, the packages, the skip rule, the
# cache's paths) neither. A file of a folder that names a folder it may not use, in a line
# it sources, a script it runs or a comment alike, fails the check, with its line; so does
# a folder that holds no file (a renamed one would leave the check passing idly).
# A path under build/ (build/cross/...) is a build folder, not the source's.
#
#   cmake -DTOP=DIR -P tests/tree/directions.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED TOP)
    message(FATAL_ERROR "directions.cmake needs -DTOP=...")
endif()
get_filename_component(TOP "${TOP}" ABSOLUTE)

# FOLDER:the folders it may not name.
set(rules "cross:scripts" "shell:scripts,cross")

set(faults 0)
foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" rule "${rule}")
    list(GET rule 0 folder)
    list(GET rule 1 forbidden)
    string(REPLACE "," "|" forbidden "${forbidden}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${TOP}" "${TOP}/${folder}/*")
    if(NOT files)
        message(SEND_ERROR "${folder}/ holds no file")
        math(EXPR faults "${faults} + 1")
    endif()
    foreach(file IN LISTS files)
        file(READ "${TOP}/${file}" text)
        # One list element a line: a line's own semicolons and brackets (which a CMake list
        # reads as its own) held as other characters meanwhile.
        string(REPLACE ";" "<semicolon>" text "${text}")
        string(REPLACE "[" "<open>" text "${text}")
        string(REPLACE "]" "<close>" text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            string(REGEX REPLACE "(^|[^A-Za-z0-9_.-])build/(${forbidden})/" "\\1build/" seen "${line}")
            if(seen MATCHES "(^|[^A-Za-z0-9_.-])(${forbidden})/")
                string(REPLACE "<semicolon>" ";" line "${line}")
                string(REPLACE "<open>" "[" line "${line}")
                string(REPLACE "<close>" "]" line "${line}")
                message(SEND_ERROR "${file}:${number}: names ${CMAKE_MATCH_2}/, which ${folder}/ does not use: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} faults against the direction scripts/ -> cross/ -> shell/")
endif()
message(STATUS "scripts/ -> cross/ -> shell/: no file names a folder above its own")
