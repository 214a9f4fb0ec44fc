# The web viewer of `quillex serve`: its JSON API over the public class (with
# CWordPage, the hits grouped into one page per word, which the tool's other
# commands use too), the HTTP server (cpp-httplib) and the page, script and
# style sheet of cli/viewer/assets, compiled into the tool.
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
  cli/viewer/CViewerServer.cpp
  cli/viewer/HttpHead.cpp
  cli/viewer/CViewerStore.cpp
  cli/viewer/ViewerHttp.cpp
  cli/viewer/ViewerStoreRoutes.cpp
  ${QX_VIEWER_ASSETS_CPP})
target_include_directories(qx_viewer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/cli ${CMAKE_CURRENT_SOURCE_DIR}/cli/viewer)
target_link_libraries(qx_viewer PUBLIC quillex PkgConfig::HTTPLIB Threads::Threads)
target_link_libraries(quillex_cli PRIVATE qx_viewer)
