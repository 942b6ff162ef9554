# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The same bytes from the same source, wherever and whenever it is built: no build folder in
# the objects (debug information, __FILE__), no link time in a Windows program's header.
# The dates the compiler, CMake, CPack and rcc would otherwise take from the clock come from
# SOURCE_DATE_EPOCH, which scripts/release sets to the commit's time.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# The source folder is recorded as ".", the build folder as "build" (given second: where
# one lies inside the other, the later map is the one applied).
check_cxx_compiler_flag(-ffile-prefix-map=a=b BALLTHROW_HAS_FILE_PREFIX_MAP)
if(BALLTHROW_HAS_FILE_PREFIX_MAP)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

if(WIN32)
    # GNU ld writes the link time into a PE file's header unless told not to.
    check_linker_flag(CXX LINKER:--no-insert-timestamp BALLTHROW_HAS_NO_INSERT_TIMESTAMP)
    if(BALLTHROW_HAS_NO_INSERT_TIMESTAMP)
        add_link_options(LINKER:--no-insert-timestamp)
    endif()
endif()
