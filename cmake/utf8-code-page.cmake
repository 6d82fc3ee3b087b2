# locale_utf8_code_page(target): on Windows, runs the program with UTF-8 as
# its ANSI code page (an application manifest), so that its command line and
# its untagged host strings are UTF-8 as on Linux.
function(locale_utf8_code_page target)
  if(NOT WIN32)
    return()
  endif()
  enable_language(RC)
  set(LOCALE_UTF8_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/utf8-code-page.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-utf8-code-page.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/utf8-code-page.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
