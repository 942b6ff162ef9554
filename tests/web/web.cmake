# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The page in real browsers (Chromium and Firefox, driven by puppeteer-core): first the page
# built as scripts/web builds it (build/web/site: the emscripten build of the core, the
# layout made from the form), then each case of test_page.py and test_orca_page.py a test of
# its own, by the name cases.py gives it, on that site.
set(web ${CMAKE_CURRENT_LIST_DIR})
set(web_site ${PROJECT_SOURCE_DIR}/build/web/site)
add_test(NAME web_site COMMAND bash scripts/web WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(web_site PROPERTIES FIXTURES_SETUP web_site TIMEOUT 1800 SKIP_RETURN_CODE 77)
# The browser driver, puppeteer-core from the npm registry, installed once for the cases.
set(web_driver ${CMAKE_CURRENT_BINARY_DIR}/web/driver-state)
add_test(NAME web_driver COMMAND /usr/bin/python3 ${web}/install_driver.py ${web_driver})
set_tests_properties(web_driver PROPERTIES FIXTURES_SETUP web_driver TIMEOUT 900 SKIP_RETURN_CODE 77)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web}/test_page.py ${web}/test_orca_page.py)
ballthrow_cases(web_cases web /usr/bin/python3 ${web}/cases.py --list)
foreach(case IN LISTS web_cases)
    string(REGEX REPLACE " .*" "" name "${case}")
    string(REGEX REPLACE "^[^ ]* " "" node "${case}")
    add_test(NAME ${name}
             COMMAND /usr/bin/python3 ${web}/cases.py ${node} ${web_site} ${web_driver}
                     ${PROJECT_SOURCE_DIR}/src/unit1/unit1.ui $<TARGET_FILE:realwindow_reference>
                     ${CMAKE_CURRENT_BINARY_DIR}/web/${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED "web_site;web_driver")
endforeach()
