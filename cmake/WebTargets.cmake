# The page (FLICKBALL_WEB_OUT), the headless game under node (FLICKBALL_WEB_NODE_OUT), and the test areas
# that run in one process, under node.
set(FLICKBALL_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where the page is built")
set(FLICKBALL_WEB_NODE_OUT "${CMAKE_BINARY_DIR}/web-node" CACHE PATH "Where the node build goes")
set(web_tools "${CMAKE_SOURCE_DIR}/tools/web")
# Debian's own interpreter, which has Debian's fonttools.
find_program(DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS src/*.cpp src/*.h)
add_custom_command(OUTPUT ${FLICKBALL_UI_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND ${DEBIAN_PYTHON} ${web_tools}/subset-font.py ${FLICKBALL_FONT} ${FLICKBALL_UI_FONT} ${text_sources}
  DEPENDS ${web_tools}/subset-font.py ${text_sources}
  COMMENT "Cutting the UI font down to the game's characters")
add_custom_target(flickball_font DEPENDS ${FLICKBALL_UI_FONT})

set(node_link_options -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH=1 "SHELL:--pre-js ${web_tools}/node-env.js")

add_executable(flickball_page src/main.cpp)
target_link_libraries(flickball_page PRIVATE flickball_game)
target_link_options(flickball_page PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,addRunDependency,removeRunDependency
  "SHELL:--post-js ${web_tools}/sdl-compat.js"
  -lidbfs.js "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
  "SHELL:--preload-file ${FLICKBALL_UI_FONT}@${FLICKBALL_UI_FONT}")
set_target_properties(flickball_page PROPERTIES OUTPUT_NAME flickball RUNTIME_OUTPUT_DIRECTORY ${FLICKBALL_WEB_OUT})
add_dependencies(flickball_page flickball_font)
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
# The service worker's cache is named after the contents, so that a new build replaces the old one.
add_custom_command(TARGET flickball_page POST_BUILD
  COMMAND ${DEBIAN_PYTHON} ${web_tools}/stage-page.py ${CMAKE_SOURCE_DIR}/web ${FLICKBALL_WEB_OUT}
  COMMENT "Staging the page")
set_property(TARGET flickball_page APPEND PROPERTY LINK_DEPENDS ${page_files} ${web_tools}/sdl-compat.js)

add_executable(flickball_node src/main.cpp)
target_link_libraries(flickball_node PRIVATE flickball_game)
target_link_options(flickball_node PRIVATE ${node_link_options})
set_target_properties(flickball_node PROPERTIES OUTPUT_NAME flickball RUNTIME_OUTPUT_DIRECTORY
  ${FLICKBALL_WEB_NODE_OUT})
add_dependencies(flickball_node flickball_font)
set_property(TARGET flickball_node APPEND PROPERTY LINK_DEPENDS ${web_tools}/node-env.js)

enable_testing()
# Areas whose tests start processes (the game's binary, a fork) stay on the desktop.
file(GLOB test_areas LIST_DIRECTORIES true CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/* ${CMAKE_SOURCE_DIR}/tests/engine/* ${CMAKE_SOURCE_DIR}/tests/game/*)
foreach(area_dir ${test_areas})
  if(NOT IS_DIRECTORY ${area_dir} OR area_dir MATCHES "/tests/(engine|game)$")
    continue()
  endif()
  file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR}/tests ${area_dir})
  string(REPLACE "/" "_" area ${area})
  file(GLOB_RECURSE area_sources CONFIGURE_DEPENDS ${area_dir}/*.cpp ${area_dir}/*.h)
  list(FILTER area_sources INCLUDE REGEX "\\.cpp$")
  if(NOT area_sources)
    continue()
  endif()
  set(starts_processes FALSE)
  file(GLOB_RECURSE area_files ${area_dir}/*.cpp ${area_dir}/*.h)
  foreach(file ${area_files})
    file(STRINGS ${file} process_lines REGEX "std::system|fork\\(|popen|OpenLink\\(|FLICKBALL_BINARY")
    if(process_lines)
      set(starts_processes TRUE)
    endif()
  endforeach()
  if(starts_processes)
    continue()
  endif()
  add_executable(node_test_${area} ${area_sources})
  target_include_directories(node_test_${area} PRIVATE tests tests/engine)
  target_link_libraries(node_test_${area} PRIVATE flickball_game GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(node_test_${area} PRIVATE FLICKBALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The objects are optimised already; a light pass at link keeps the many test links quick.
  target_link_options(node_test_${area} PRIVATE ${node_link_options} -O1)
  add_dependencies(node_test_${area} flickball_font)
  # Without threads SDL opens no dummy sound device, and stderr cannot be captured by redirecting its file
  # descriptor: those tests are the desktop's.
  add_test(NAME node.${area} COMMAND node $<TARGET_FILE:node_test_${area}>
    --gtest_filter=-AudioDevice.FallsBackToTheDummyDriverAndSaysSoOnce:ApplicationTest.ExitCodes)
  set_tests_properties(node.${area} PROPERTIES TIMEOUT 600)
endforeach()

# The whole game under node, and the page in Debian's headless Chromium as a phone.
add_test(NAME node.autoplay COMMAND ${DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/node_autoplay_test.py
  $<TARGET_FILE:flickball_node>)
add_test(NAME browser.phone COMMAND ${DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py
  ${FLICKBALL_WEB_OUT})
set_tests_properties(node.autoplay browser.phone PROPERTIES TIMEOUT 600)

# The same input gives the same game as on the desktop: the pilots' figures pinned in tests/golden, and
# both pilots and three recorded input scripts with the desktop binary's logs and snapshots.
set(FLICKBALL_NATIVE_GAME "" CACHE FILEPATH "The desktop build's flickball, for the comparison with node")
add_test(NAME node.golden COMMAND ${DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tests/golden/golden_run.py
  $<TARGET_FILE:flickball_node>)
add_test(NAME node.same_as_native COMMAND ${DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/tests/web/native_node_test.py
  ${FLICKBALL_NATIVE_GAME} $<TARGET_FILE:flickball_node>)
set_tests_properties(node.golden node.same_as_native PROPERTIES TIMEOUT 1200)
