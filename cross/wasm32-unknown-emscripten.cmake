# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's emscripten: its own CMake platform file, found where em-config says the
# toolchain lives, so that the same file serves whichever version the host has. Programs
# run under node (the platform file makes it the CMake emulator).
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE ballthrow_emscripten_root
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${ballthrow_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
# Each program one .js with its .wasm inside: emscripten 3.1.6 loads a separate .wasm with
# fetch() wherever there is one, and node 18 and later have one that cannot read files.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sSINGLE_FILE=1 -fexceptions")
# The core reports a fault by throwing: catching is off in emscripten unless asked for.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
