# The web viewer of `quillex serve`: its JSON API over the public class (with
# CWordPage, the hits grouped into one page per word, and CEnginePool, the
# engines that answer at once), the HTTP server (cpp-httplib) and the page,
# script and style sheet of cli/viewer/assets, compiled into quillex-serve.
# The tool execs that program for `serve`, so cpp-httplib and what it pulls
# in (OpenSSL, brotli, the shared C++ runtime) are never loaded by the other
# commands.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
set(QX_VIEWER_ASSET_DIR ${CMAKE_CURRENT_SOURCE_DIR}/cli/viewer/assets)
set(QX_VIEWER_ASSETS
  ${QX_VIEWER_ASSET_DIR}/index.html
  ${QX_VIEWER_ASSET_DIR}/viewer.css
  ${QX_VIEWER_ASSET_DIR}/viewer.js
  ${QX_VIEWER_ASSET_DIR}/sound.png
  ${QX_VIEWER_ASSET_DIR}/movie.png)
set(QX_VIEWER_ASSETS_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/ViewerAssets.cpp)
add_custom_command(OUTPUT ${QX_VIEWER_ASSETS_CPP}
  COMMAND ${CMAKE_COMMAND} -DOUT=${QX_VIEWER_ASSETS_CPP} -DDIR=${QX_VIEWER_ASSET_DIR}
          "-DFILES=${QX_VIEWER_ASSETS}" -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/viewer/EmbedAssets.cmake
  DEPENDS ${QX_VIEWER_ASSETS} ${CMAKE_CURRENT_SOURCE_DIR}/cli/viewer/EmbedAssets.cmake
  COMMENT "Embedding the web viewer's files"
  VERBATIM)
add_library(qx_viewer STATIC
  cli/viewer/CGateStream.cpp
  cli/viewer/CHttpGate.cpp
  cli/CWordPage.cpp
  cli/CEnginePool.cpp
  cli/viewer/CViewerApi.cpp
  cli/viewer/CViewerApiList.cpp
  cli/DictNames.cpp
  cli/DictProtocol.cpp
  cli/viewer/CViewerServer.cpp
  cli/viewer/HttpHead.cpp
  cli/viewer/CViewerStore.cpp
  cli/viewer/ViewerHttp.cpp
  cli/viewer/ViewerStoreRoutes.cpp
  ${QX_VIEWER_ASSETS_CPP})
target_include_directories(qx_viewer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/cli ${CMAKE_CURRENT_SOURCE_DIR}/cli/viewer)
target_link_libraries(qx_viewer PUBLIC quillex PkgConfig::HTTPLIB Threads::Threads)
add_executable(quillex_serve
  cli/ServeMain.cpp
  cli/ServeCommand.cpp
  cli/CEngineSet.cpp
  cli/ServerOptions.cpp
  cli/ServerSignals.cpp
  cli/BookOptions.cpp
  cli/DslProgress.cpp
  cli/CConfigFile.cpp
  cli/DefaultPlaces.cpp
  cli/CCommandTable.cpp
  cli/CliArgs.cpp
  cli/CScratchFolder.cpp
  cli/EntryText.cpp
  cli/FormatFiles.cpp
  cli/DslFirstUse.cpp
  cli/FolderProbe.cpp)
set_target_properties(quillex_serve PROPERTIES OUTPUT_NAME quillex-serve)
target_include_directories(quillex_serve PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/cli)
target_link_libraries(quillex_serve PRIVATE qx_viewer CLI11::CLI11 nlohmann_json::nlohmann_json)
add_dependencies(quillex_cli quillex_serve)
install(TARGETS quillex_serve RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quillex)
# Where the tool looks for quillex-serve once installed, from its own folder.
file(RELATIVE_PATH QX_LIBEXEC_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_LIBEXECDIR}/quillex")
set_property(SOURCE cli/ServeExec.cpp APPEND PROPERTY COMPILE_DEFINITIONS QX_LIBEXEC_FROM_BIN="${QX_LIBEXEC_FROM_BIN}")
