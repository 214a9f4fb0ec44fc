# The tool starts for every lookup: the C++ runtime is linked into it, so
# the dynamic linker resolves no libstdc++ symbols at start. (Not with the
# sanitizers, whose runtimes want the shared ones.) A program holds one C++
# runtime: a shared C++ library (one that loads libstdc++.so) beside the
# static runtime would give it two, and an exception thrown in one cannot
# be caught by the other. So the link is checked: such a library must be
# linked statically into the tool, or live in a program of its own, as the
# web viewer's HTTP server does (quillex-serve, linked with the shared
# runtime like everything else).
if(NOT QX_SANITIZE AND NOT QX_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_link_options(quillex_cli PRIVATE -static-libstdc++ -static-libgcc)
  find_program(QX_LDD ldd)
  if(QX_LDD)
    add_custom_command(TARGET quillex_cli POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DLDD=${QX_LDD} -DBINARY=$<TARGET_FILE:quillex_cli>
              -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckOneRuntime.cmake
      VERBATIM)
  endif()
endif()
# The libraries of the engine go into the tool too: their static archives
# come before the shared libraries on the link line, and --as-needed drops
# those. For zlib and SQLite that spares the dynamic linker two libraries
# and SQLite's relocations; ICU, RE2 and Hunspell are C++ libraries, which
# beside the static C++ runtime must be linked this way (see above).
# libedit (repl.cmake) joins them with what it uses: terminfo, libbsd, libmd.
set(qx_all_static FALSE)
if(NOT QX_SANITIZE AND NOT QX_FUZZ)
  set(qx_static_archives "")
  set(qx_all_static TRUE)
  set(qx_static_libs sqlite3 z deflate icui18n icuuc icudata re2 hunspell-1.7)
  if(QX_LIBEDIT)
    list(APPEND qx_static_libs edit tinfo bsd md)
  endif()
  foreach(lib IN LISTS qx_static_libs)
    find_library(QX_STATIC_${lib} NAMES lib${lib}.a)
    if(QX_STATIC_${lib})
      list(APPEND qx_static_archives ${QX_STATIC_${lib}})
    else()
      set(qx_all_static FALSE)
    endif()
  endforeach()
  if(qx_all_static)
    target_link_libraries(quillex_cli PRIVATE ${qx_static_archives})
    target_link_options(quillex_cli PRIVATE -Wl,--as-needed -no-pie)
    # With every library static, the C library is too: a process then
    # starts with no dynamic linker at all (no libraries to find, map and
    # relocate), which is most of what a start costs beyond a static C
    # program. What glibc still loads at run time (the CP932 converter of
    # iconv, name lookups of the DICT server) it loads from the same glibc
    # the package depends on.
    # The engine library names the shared ICU, RE2, ... for its other
    # users, and a static link refuses those: the tool takes the archive
    # itself (and the headers it offers) instead of the target.
    find_library(QX_STATIC_c NAMES libc.a)
    if(QX_STATIC_c)
      function(qx_link_tool_static)
        get_target_property(libs quillex_cli LINK_LIBRARIES)
        list(TRANSFORM libs REPLACE "^quillex$" "$<TARGET_FILE:quillex>")
        set_property(TARGET quillex_cli PROPERTY LINK_LIBRARIES "${libs}")
        target_include_directories(quillex_cli PRIVATE $<TARGET_PROPERTY:quillex,INTERFACE_INCLUDE_DIRECTORIES>)
        add_dependencies(quillex_cli quillex)
        target_link_options(quillex_cli PRIVATE -static)
      endfunction()
      cmake_language(DEFER CALL qx_link_tool_static)
    endif()
  endif()
endif()
# Without every archive the tool links the shared libedit.
if(QX_LIBEDIT AND NOT qx_all_static)
  target_link_libraries(quillex_cli PRIVATE ${QX_LIBEDIT})
endif()
# The functions a one-shot command runs, placed together (CMakeLists.txt).
if(QX_STARTUP_ORDER)
  set(qx_startup_order ${CMAKE_CURRENT_SOURCE_DIR}/cli/startup.order)
  target_link_options(quillex_cli PRIVATE -fuse-ld=lld -Wl,--symbol-ordering-file=${qx_startup_order}
                      -Wl,--no-warn-symbol-ordering)
  set_property(TARGET quillex_cli APPEND PROPERTY LINK_DEPENDS ${qx_startup_order})
endif()
