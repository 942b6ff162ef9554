# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The source tree itself: each layer includes only what its target links, the folders of
# shell code use each other one way, every file states its copyright and licence, what is
# written in bash passes shellcheck, and the documents' commands that run one check pass.
# --- Layers: each source of src/ includes only what its target links -----------------------
# The link graph of the layers, "FOLDER TARGET LINKED_FOLDER..." a line, as the targets
# declare it; tests/tree/layers.cmake checks the includes against it and draws docs/layers.md.
set(layer_targets)
get_property(layer_dirs DIRECTORY ${PROJECT_SOURCE_DIR}/src PROPERTY SUBDIRECTORIES)
foreach(dir IN ITEMS ${PROJECT_SOURCE_DIR}/src LISTS layer_dirs)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        # A layer's target is a library or the program; Qt adds helpers of its own (the
        # resources' object library, the sources' list for IDEs) beside them.
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
            file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${dir})
            if(folder STREQUAL "")
                set(folder .)
            endif()
            list(APPEND layer_targets ${target})
            set(layer_folder_${target} ${folder})
        endif()
    endforeach()
endforeach()
set(layer_graph)
foreach(target IN LISTS layer_targets)
    set(line "${layer_folder_${target}} ${target}")
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(linked IN LISTS links)
        if(linked IN_LIST layer_targets)
            string(APPEND line " ${layer_folder_${linked}}")
        endif()
    endforeach()
    string(APPEND layer_graph "${line}\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/layers.txt "${layer_graph}")
add_test(NAME tst_layers
         COMMAND ${CMAKE_COMMAND} -DLAYERS=${CMAKE_CURRENT_BINARY_DIR}/layers.txt
                 -DSOURCE=${PROJECT_SOURCE_DIR}/src -DDOC=${PROJECT_SOURCE_DIR}/docs/layers.md
                 -P ${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# The folders of shell code use each other one way: scripts/ -> cross/ -> shell/.
add_test(NAME tst_directions COMMAND ${CMAKE_COMMAND} -DTOP=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/directions.cmake)


# Every file says its copyright and licence (REUSE).
add_test(NAME tst_licensing COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tst_licensing.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(tst_licensing PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

# What is written in bash passes shellcheck.
add_test(NAME tst_shellcheck COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tst_shellcheck.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(tst_shellcheck PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

# The commands of the README and docs/testing.md that run one check, as written: they name
# the default preset's build folder, so they run in that build only, and alone (they run
# tests of this very build, which must not run beside them).
if(PROJECT_BINARY_DIR STREQUAL "${PROJECT_SOURCE_DIR}/build/default")
    add_test(NAME tst_docs_commands
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tst_docs_commands.sh ${PROJECT_SOURCE_DIR}
                     README.md docs/testing.md)
    set_tests_properties(tst_docs_commands PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
endif()
