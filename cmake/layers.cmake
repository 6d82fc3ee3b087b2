# The plug-in's floors, bottom up: each is a folder and a library of its own
# that links only libraries of lower floors (and of its own folder).
#
#   0  system/      the seam over the operating system, one library a platform
#   1  binding/     the host's types and services, the start-up probe
#   2  locale/      the one reader of locale settings and what is read by it
#   2  money/       the money grammar and arithmetic, free of host I/O
#   3  localeinfo/  currency/   the classes, each with its registration table
#   4  plugin/      the entry and the table of the classes
#
# A library of a floor compiles with one include root of its own, made in the
# build tree: a folder of links to the folders it may see, its own and those
# of the libraries it links (and theirs), nothing else of the project. So
# `#include "currency/formatter_data.h"` in binding/ names no file there, and
# the build fails. The test suites, the host and the tools include from the
# project's root.

# locale_floor(NAME FLOOR N FOLDER DIR [STATIC|OBJECT|INTERFACE] [TEST_CODE]
#              [SOURCES FILE...] [LINKS LIBRARY...])
#   STATIC by default. TEST_CODE: not built as plug-in code (the scripted
#   system layer, which may use the whole C++ library).
function(locale_floor name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STATIC;OBJECT;INTERFACE;TEST_CODE" "FLOOR;FOLDER" "SOURCES;LINKS")
  if(arg_INTERFACE)
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  else()
    set(kind STATIC)
    if(arg_OBJECT)
      set(kind OBJECT)
    endif()
    add_library(${name} ${kind} ${arg_SOURCES})
    set(scope PUBLIC)
  endif()

  set(folders ${arg_FOLDER})
  foreach(lower IN LISTS arg_LINKS)
    get_target_property(lower_floor ${lower} LOCALE_FLOOR)
    if(lower_floor STREQUAL "lower_floor-NOTFOUND")
      message(FATAL_ERROR "${name} links ${lower}, which is no floor of the plug-in")
    endif()
    # A floor's own libraries may link each other (a system layer its buffer
    # rules); another folder must stand lower.
    get_target_property(lower_folder ${lower} LOCALE_FOLDER)
    if(lower_floor GREATER arg_FLOOR OR (lower_floor EQUAL arg_FLOOR AND NOT lower_folder STREQUAL arg_FOLDER))
      message(FATAL_ERROR "${name} (${arg_FOLDER}, floor ${arg_FLOOR}) links ${lower} (${lower_folder}, floor "
        "${lower_floor}): only its own folder's libraries and lower floors")
    endif()
    get_target_property(lower_folders ${lower} LOCALE_FOLDERS)
    list(APPEND folders ${lower_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_target_properties(${name} PROPERTIES LOCALE_FLOOR ${arg_FLOOR} LOCALE_FOLDER ${arg_FOLDER}
    LOCALE_FOLDERS "${folders}")
  if(arg_LINKS)
    target_link_libraries(${name} ${scope} ${arg_LINKS})
  endif()
  if(arg_INTERFACE)
    return()
  endif()

  # Made afresh at every configure, so that a link dropped from LINKS takes
  # its folders along (file(REMOVE) removes a link, never what it points to).
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(GLOB old_links LIST_DIRECTORIES true ${root}/*)
  foreach(old_link IN LISTS old_links)
    file(REMOVE ${old_link})
  endforeach()
  foreach(folder IN LISTS folders)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PRIVATE ${root})
  if(NOT arg_TEST_CODE)
    # The headers reached through the root are named in the debug data as
    # from the project's root ("binding/host_types.h"), as the sources are.
    target_compile_options(${name} PRIVATE ${PLUGIN_CODE_OPTIONS} -ffile-prefix-map=${root}/=)
  endif()
endfunction()

# The system layer a program links under the floors that call it: each
# program that links them names its own (system_fake for the tests, the
# platform's for the shipped library), and every floor from binding/ up links
# it from there, so that it stands after them on the link line.
function(locale_system_layer target layer)
  set_target_properties(${target} PROPERTIES LOCALE_SYSTEM_LAYER ${layer})
endfunction()
