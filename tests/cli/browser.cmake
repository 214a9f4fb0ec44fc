# The web viewer in a real browser: Playwright (tests/browser, installed by
# tools/setup.sh) drives the system's Chromium against `quillex serve` on the
# sample dictionaries; skipped (exit 77) when either is missing. The
# screenshot of the viewer is written to the build tree.
find_program(QX_NODE node)
if(QX_NODE)
  add_test(NAME ViewerBrowserTest
    COMMAND ${QX_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/browser/viewer.test.mjs
            $<TARGET_FILE:quillex_cli> ${CMAKE_BINARY_DIR}/samples/glossary ${CMAKE_BINARY_DIR}/viewer-screenshot.png
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests/browser)
else()
  add_test(NAME ViewerBrowserTest COMMAND sh -c "echo 'SKIP: node is not installed'; exit 77")
endif()
set_tests_properties(ViewerBrowserTest PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
