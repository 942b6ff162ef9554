# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Hardening of the shipped program on ELF systems, whatever flags a packager passes: a
# position-independent executable, stack protector and stack clash protection, checked
# libc calls (_FORTIFY_SOURCE, which needs the optimiser), control-flow protection where
# the compiler has it (-fcf-protection on x86, -mbranch-protection on arm64), read-only relocations and immediate binding. Debian's
# hardening-check reports each one.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(BALLTHROW_HARDENING "Build the program with the hardening flags" ON)

set(BALLTHROW_HARDENING_COMPILE_OPTIONS)
set(BALLTHROW_HARDENING_LINK_OPTIONS)
# Not for WebAssembly: its return addresses live outside the memory a program can write,
# the stack protector's guard is not in emscripten's C library, and there is no ELF to relocate.
if(BALLTHROW_HARDENING AND UNIX AND NOT APPLE AND NOT EMSCRIPTEN)
    check_pie_supported(LANGUAGES CXX)
    # Each flag where the compiler takes it for this target: -fcf-protection on x86,
    # -mbranch-protection on arm64. -Werror, as clang only warns of a flag that does not
    # apply to the target, which the presets' own -Werror then refuses.
    set(CMAKE_REQUIRED_FLAGS -Werror)
    foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
        string(MAKE_C_IDENTIFIER "BALLTHROW_HAS${flag}" var)
        check_cxx_compiler_flag(${flag} ${var})
        if(${var})
            list(APPEND BALLTHROW_HARDENING_COMPILE_OPTIONS ${flag})
        endif()
    endforeach()
    unset(CMAKE_REQUIRED_FLAGS)
    # Level 3 where the C library has it (else it counts as 2); -U first, so that a level
    # the compiler or the packager's flags already define is not redefined.
    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    list(APPEND BALLTHROW_HARDENING_COMPILE_OPTIONS
         $<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=3>)
    check_linker_flag(CXX "LINKER:-z,relro,-z,now" BALLTHROW_HAS_RELRO_NOW)
    if(BALLTHROW_HAS_RELRO_NOW)
        list(APPEND BALLTHROW_HARDENING_LINK_OPTIONS "LINKER:-z,relro,-z,now")
    endif()
endif()

# The code of the shipped program: its libraries' and its own.
function(ballthrow_hardening target)
    target_compile_options(${target} PRIVATE ${BALLTHROW_HARDENING_COMPILE_OPTIONS})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
        target_link_options(${target} PRIVATE ${BALLTHROW_HARDENING_LINK_OPTIONS})
    endif()
endfunction()
