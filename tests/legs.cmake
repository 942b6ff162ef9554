# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks that build and run what they need themselves: the number text under the
# fuzzer, the core and the program on other platforms under emulators, the release
# reproducible and signed. Each is a script of the tree run from its top; each skips (77)
# only when a tool or a source cannot be had. `ctest --preset legs` runs them one after
# the other (./test does). BALLTHROW_CACHED_ONLY=1 in the environment: the static Qt for
# Windows, the roots it and the other Debian are built in, and the arm64 and armhf build
# roots are used only where they are cached already.

# leg(NAME LABEL TIMEOUT COMMAND... [SETUP fixture] [NEEDS fixture...] [LOCK resource])
function(leg name label timeout)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "SETUP" "COMMAND;NEEDS;LOCK")
    add_test(NAME ${name} COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout} SKIP_RETURN_CODE 77)
    if(arg_SETUP)
        set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${arg_SETUP})
    endif()
    if(arg_NEEDS)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${arg_NEEDS}")
    endif()
    if(arg_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${arg_LOCK}")
    endif()
endfunction()

# The number text under libFuzzer, with either extended type (the software one is what
# arm64 ships), 25 s a target.
leg(fuzz_x87 fuzz 1200 COMMAND bash fuzz/run.sh 25 x87)
leg(fuzz_portable fuzz 1200 COMMAND bash fuzz/run.sh 25 portable)

# The table of core cases on x86, which every other build must print line for line.
set(x86_table ${CMAKE_BINARY_DIR}/core_cases.x86.txt)
leg(core_cases_x86 cross 120 SETUP x86_table
    COMMAND bash -c "\"$1\" >\"$2\"" core_cases $<TARGET_FILE:core_cases> ${x86_table})
# The same lines with the software type: the portable preset's build, and long double =
# double, which picks it by itself.
leg(core_cases_types cross 1800 NEEDS x86_table
    COMMAND bash tests/unit/same_core_cases.sh ${x86_table} portable long-double-64)

leg(cross_aarch64 cross 3600 NEEDS x86_table COMMAND bash cross/run aarch64 ${x86_table})
# 32-bit GMP limbs: armhf under qemu, and i386 with both types, the x87 against the software one.
leg(cross_armhf cross 3600 NEEDS x86_table COMMAND bash cross/run armhf ${x86_table})
leg(cross_i386 cross 3600 NEEDS x86_table COMMAND bash cross/run i386 ${x86_table})
leg(cross_windows cross 3600 NEEDS x86_table COMMAND bash cross/run windows ${x86_table})
# WebAssembly (Debian's emscripten, the software type, 32-bit limbs) under node: the core of
# the page.
leg(cross_wasm cross 3600 NEEDS x86_table COMMAND bash cross/run wasm ${x86_table})

# The whole program for Windows, on Debian 13's Qt: built once (on Debian 12 in a Debian 13
# root, and the static Qt too, unless cached-only), then
# each case under wine a test of its own (the cases of test_wine.py and test_installer.py, as
# run.py --list names them), one at a time in one wine prefix; without pytest they cannot be
# listed, and one test says so.
leg(windows_gui cross 14400 SETUP windows_gui COMMAND bash cross/run windows-gui --build-only)
set(wine_dir ${PROJECT_SOURCE_DIR}/tests/session)
set(wine_list /usr/bin/python3 ${wine_dir}/run.py --list -p wine_fixtures
    ${wine_dir}/test_wine.py ${wine_dir}/test_installer.py --program -)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${wine_dir}/test_wine.py ${wine_dir}/test_installer.py ${wine_dir}/wine_fixtures.py)
ballthrow_cases(wine_cases wine_cases ${wine_list})
if(TEST wine_cases)
    set_tests_properties(wine_cases PROPERTIES LABELS cross TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endif()
foreach(case IN LISTS wine_cases)
    string(REPLACE "-" "_" name "wine_${case}")
    leg(${name} cross 900 NEEDS windows_gui LOCK wine COMMAND bash cross/run windows-gui --case ${case})
endforeach()
# What a screen reader is sent, in a wine prefix of its own.
leg(wine_uia cross 900 NEEDS windows_gui COMMAND bash cross/run windows-gui --case uia)

leg(arm64_gui cross 7200 COMMAND bash cross/run arm64-gui)
leg(armhf_gui cross 7200 COMMAND bash cross/run armhf-gui)
# The other Debian release (13 on Debian 12, 12 on Debian 13): the program built and its
# whole suite run in a root of it, and the Debian 12 package installed into Debian 13.
leg(other_debian cross 7200 COMMAND bash cross/run other-debian)

# Two releases under reprotest's variations, byte for byte, each part by itself; then the
# Windows files signed with a throw-away certificate.
foreach(part source,amd64 windows arm64 armhf web)
    string(REPLACE "," "_" name "release_${part}")
    leg(${name} release 7200 LOCK release COMMAND bash tests/release/reproducible.sh ${part})
endforeach()
set_tests_properties(release_windows PROPERTIES FIXTURES_SETUP windows_release)
# A rebuild stops before it builds, naming each recorded version the archive no longer holds.
leg(release_rebuild_held release 600 COMMAND bash tests/release/rebuild_held.sh)
leg(release_signed release 3600 NEEDS windows_release LOCK release COMMAND bash tests/release/reproducible.sh signed)
