# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What makes ballthrow a desktop application: the icon compiled into the program, the
# desktop entry, the AppStream metainfo and the hicolor icons installed where desktops look
# for them, the Windows resources, and the Debian package.
include(GNUInstallDirs)

set(BALLTHROW_ICON_SIZES 16 32 48 64 128 256)
# The window's own icon needs only the small sizes: the window manager gets every size the
# program holds at each start, and the large ones cost milliseconds there. Menus and
# launchers take the larger ones from the installed theme icons.
set(BALLTHROW_WINDOW_ICON_SIZES 16 32 48 64)
set(res ${PROJECT_SOURCE_DIR}/resources)

# The window icon, from the same renders the desktop gets. The library carries it, so the
# tests' windows have it too.
set(icon_files)
foreach(size IN LISTS BALLTHROW_WINDOW_ICON_SIZES)
    list(APPEND icon_files ${res}/icons/ballthrow-${size}.png)
endforeach()
qt_add_resources(ballthrow_lib ballthrow_icons PREFIX /icons BASE ${res}/icons FILES ${icon_files})
# The start-up loads exactly these: the list is written only above.
list(JOIN BALLTHROW_WINDOW_ICON_SIZES "," window_icon_sizes)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/lcl/application.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src
             APPEND PROPERTY COMPILE_DEFINITIONS BALLTHROW_WINDOW_ICON_SIZES=${window_icon_sizes})

# The program links only libraries from the system's own folders: the installed binary
# needs no search path of its own (Debian's policy asks for none).
if(UNIX AND NOT APPLE)
    set_property(TARGET ballthrow PROPERTY INSTALL_RPATH "")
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

if(WIN32)
    # MAINICON for Explorer and the manifest (common controls 6, asInvoker). The arithmetic
    # needs an 80-bit long double, so the Windows build uses MinGW-w64, which takes the
    # manifest from the resource script.
    target_sources(ballthrow PRIVATE ${res}/ballthrow.rc)
    set_property(SOURCE ${res}/ballthrow.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${res})
    # The program's folder: the .exe, and the README and the licence as text Notepad opens.
    target_link_options(ballthrow PRIVATE $<$<CONFIG:Release>:-s>)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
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
set(CPACK_PACKAGE_CONTACT "ballthrow developers <ballthrow@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ballistics exercise: throw a ball at a wall")
set(CPACK_PACKAGE_DESCRIPTION "Type the speed and angle of a throw, the distance to a wall and its height:
the program shows the ball's height at the wall, whether it strikes the wall, passes over
it or falls short, and draws the flight. The interface is in Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
