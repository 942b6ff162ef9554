# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What makes ballthrow a desktop application: the icon compiled into the program, the
# desktop entry, the AppStream metainfo and the hicolor icons installed where desktops look
# for them, the Windows resources, and the Debian package.
include(GNUInstallDirs)

# The sizes the icon is rendered in (resources/render-icons.sh); the window's own icon takes
# the small ones (src/forms/CMakeLists.txt).
set(BALLTHROW_ICON_SIZES 16 32 48 64 128 256)
# The Windows icon (resources/ballthrow.ico): those and the sizes Windows asks for at 125 %
# and 150 % (20, 24 and 40: the small icon at 16 × 1.25 and 16 × 1.5, the Start menu's
# 32 × 1.25), so that it never scales a neighbouring size. resources/render-icons.sh and
# the resource test read this line.
set(BALLTHROW_ICO_SIZES 16 20 24 32 40 48 64 128 256)
set(res ${PROJECT_SOURCE_DIR}/resources)

# The program links only libraries from the system's own folders: the installed binary
# needs no search path of its own (Debian's policy asks for none).
if(UNIX AND NOT APPLE)
    set_property(TARGET ballthrow PROPERTY INSTALL_RPATH "")
    # A stripped install (cpack, cmake --install --strip) drops the compilers' version
    # strings too, as Debian's own packages do.
    if(CMAKE_STRIP)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ballthrow>\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endif()
endif()

if(NOT WIN32)
    install(FILES ${res}/ballthrow.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${res}/ballthrow.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size IN LISTS BALLTHROW_ICON_SIZES)
        install(FILES ${res}/icons/ballthrow-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ballthrow.png)
    endforeach()
    install(FILES ${res}/ballthrow.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The project's address, which the package and its changelog carry; it has none of its
# own, so the placeholder stays until a packager sets theirs.
set(BALLTHROW_MAINTAINER "The ballthrow developers <ballthrow@localhost>" CACHE STRING
    "Maintainer of the Debian package and signer of its changelog: Name <address>")

# Where an architecture has a package for each Debian release (its libraries' ABI differs
# between them), the release it is built for: its version carries it, as Debian's own
# rebuilds for a stable release do (1.0.0+deb13u1). Empty: one package serves every release.
set(BALLTHROW_DEBIAN_RELEASE "" CACHE STRING "Debian release the package is built for (12, 13), or empty")
set(BALLTHROW_DEBIAN_SUITE "" CACHE STRING "That release's code name (bookworm, trixie)")
set(BALLTHROW_DEB_VERSION ${PROJECT_VERSION})
if(BALLTHROW_DEBIAN_RELEASE)
    if(NOT BALLTHROW_DEBIAN_RELEASE MATCHES "^[1-9][0-9]*$" OR NOT BALLTHROW_DEBIAN_SUITE MATCHES "^[a-z]+$")
        message(FATAL_ERROR "BALLTHROW_DEBIAN_RELEASE is a Debian version number (13) and BALLTHROW_DEBIAN_SUITE its code name (trixie)")
    endif()
    set(BALLTHROW_DEB_VERSION ${PROJECT_VERSION}+deb${BALLTHROW_DEBIAN_RELEASE}u1)
endif()

if(UNIX AND NOT APPLE)
    # The manual page, the copyright file in Debian's machine-readable format and the
    # changelog, compressed as Debian wants them (gzip -9n: no name or time stamp inside).
    file(STRINGS ${res}/debian/changelog.in top LIMIT_COUNT 1)
    if(NOT top MATCHES "^ballthrow \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "resources/debian/changelog.in has no entry for ${PROJECT_VERSION} on top")
    endif()
    find_program(GZIP_EXECUTABLE gzip REQUIRED)
    configure_file(${res}/ballthrow.1.in ballthrow.1 @ONLY)
    configure_file(${res}/debian/changelog.in changelog @ONLY)
    if(BALLTHROW_DEBIAN_RELEASE)
        # A rebuild for one release: an entry of its own on top, dated when it is built
        # (SOURCE_DATE_EPOCH where it is set: a release's commit time).
        string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
        file(READ ${CMAKE_CURRENT_BINARY_DIR}/changelog entries)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog
"ballthrow (${BALLTHROW_DEB_VERSION}) ${BALLTHROW_DEBIAN_SUITE}; urgency=medium

  * Built for Debian ${BALLTHROW_DEBIAN_RELEASE}.

 -- ${BALLTHROW_MAINTAINER}  ${date}

${entries}")
    endif()
    set(gzipped)
    foreach(name ballthrow.1 changelog)
        set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
        add_custom_command(OUTPUT ${out}
            COMMAND ${GZIP_EXECUTABLE} -9nkf ${name}
            DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
        list(APPEND gzipped ${out})
    endforeach()
    add_custom_target(ballthrow_docs ALL DEPENDS ${gzipped})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ballthrow.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # A native package: its changelog is changelog.gz, not changelog.Debian.gz.
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${res}/debian/copyright
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# What Windows shows of the program and of its installer (Explorer's Properties, Task
# Manager, Add/Remove Programs, the elevation prompt), configured here for both from the
# project's version: the resource script and its manifest for the program, an include file
# for the installer script (resources/ballthrow.nsi), and the zip's README and licence with
# CRLF line endings, the README with a byte-order mark, which the Notepad of every Windows
# the manifest names reads. Made on every platform, so the Linux tests read them too.
set(BALLTHROW_TITLE "Бросание мяча в стенку")
# The names a menu shows, the desktop entry's: Russian (the window's caption) and English.
file(STRINGS ${res}/ballthrow.desktop BALLTHROW_NAME_EN REGEX "^Name=" LIMIT_COUNT 1 ENCODING UTF-8)
file(STRINGS ${res}/ballthrow.desktop BALLTHROW_NAME_RU REGEX "^Name\\[ru\\]=" LIMIT_COUNT 1 ENCODING UTF-8)
string(REGEX REPLACE "^[^=]*=" "" BALLTHROW_NAME_EN "${BALLTHROW_NAME_EN}")
string(REGEX REPLACE "^[^=]*=" "" BALLTHROW_NAME_RU "${BALLTHROW_NAME_RU}")
if(NOT BALLTHROW_NAME_RU STREQUAL BALLTHROW_TITLE OR BALLTHROW_NAME_EN STREQUAL "")
    message(FATAL_ERROR "resources/ballthrow.desktop: Name[ru] is not \"${BALLTHROW_TITLE}\" or Name is empty")
endif()
set(BALLTHROW_PUBLISHER "The ballthrow developers")
set(BALLTHROW_COPYRIGHT "© 2026 The ballthrow developers, GPL-3.0-or-later")
set(BALLTHROW_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE . , BALLTHROW_VERSION_COMMAS ${BALLTHROW_VERSION_DOTS})
set(windows ${PROJECT_BINARY_DIR}/windows)
set(BALLTHROW_ICO ${res}/ballthrow.ico)
set(BALLTHROW_MANIFEST ${windows}/ballthrow.manifest)
configure_file(${res}/ballthrow.manifest.in ${BALLTHROW_MANIFEST} @ONLY)
configure_file(${res}/ballthrow.rc.in ${windows}/ballthrow.rc @ONLY)
file(CONFIGURE OUTPUT ${windows}/version.nsh @ONLY CONTENT [[
; What the installer shows of ballthrow, written by CMake from the project (cmake/desktop.cmake).
!define VERSION "@PROJECT_VERSION@"
!define VERSION_DOTS "@BALLTHROW_VERSION_DOTS@"
!define PRODUCT "@PROJECT_NAME@"
!define TITLE "@BALLTHROW_TITLE@"
!define NAME_RU "@BALLTHROW_NAME_RU@"
!define NAME_EN "@BALLTHROW_NAME_EN@"
!define SETUP_NAME "@PROJECT_NAME@-@PROJECT_VERSION@-setup.exe"
!define PUBLISHER "@BALLTHROW_PUBLISHER@"
!define COPYRIGHT "@BALLTHROW_COPYRIGHT@"
]])
string(ASCII 239 187 191 utf8_bom)
file(READ ${res}/README-windows.txt.in readme)
string(CONFIGURE "${utf8_bom}${readme}" readme @ONLY)
file(CONFIGURE OUTPUT ${windows}/README.txt CONTENT "${readme}" NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${res}/README-windows.txt.in)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windows}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

if(WIN32)
    # The resources above: MAINICON for Explorer, the manifest (common controls 6,
    # asInvoker, the Windows versions it supports) and the version. The arithmetic needs an
    # 80-bit long double, so the Windows build uses MinGW-w64, which takes the manifest from
    # the resource script.
    target_sources(ballthrow PRIVATE ${windows}/ballthrow.rc)
    # The program's folder: the .exe, and the README and the licence as text Notepad opens.
    target_link_options(ballthrow PRIVATE $<$<CONFIG:Release>:-s>)
    install(FILES ${windows}/README.txt ${windows}/LICENSE.txt DESTINATION .)
    # With a shared Qt, `cmake --install` copies the Qt libraries and plugins the program
    # needs beside it; a static Qt is inside the .exe already.
    get_target_property(qt_core_type Qt6::Core TYPE)
    if(NOT qt_core_type STREQUAL "STATIC_LIBRARY")
        qt_generate_deploy_app_script(TARGET ballthrow FILENAME_VARIABLE deploy_script
                                      NO_UNSUPPORTED_PLATFORM_ERROR)
        install(SCRIPT ${deploy_script})
    endif()
endif()

# cpack -G DEB: the libraries it links come from dpkg-shlibdeps; the Russian texts need a
# font with Cyrillic glyphs, which nothing links against.
set(CPACK_PACKAGE_NAME ballthrow)
set(CPACK_PACKAGE_VENDOR "ballthrow developers")
set(CPACK_PACKAGE_CONTACT "${BALLTHROW_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BALLTHROW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ballistics exercise: throw a ball at a wall")
set(CPACK_PACKAGE_DESCRIPTION "Type the speed and angle of a throw, the distance to a wall and its
height: the program shows the ball's height at the wall, whether it strikes
the wall, passes over it or falls short, and draws the flight. The interface
is in Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${BALLTHROW_DEB_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Qt's Wayland platform: without it, in a Wayland session the program runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# A cross build's package is for the target: dpkg's name for the compiler's triplet (CPack
# would take the build machine's).
if(CMAKE_CROSSCOMPILING AND CMAKE_CXX_LIBRARY_ARCHITECTURE AND NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_CXX_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
include(CPack)
