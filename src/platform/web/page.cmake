# SPDX-License-Identifier: GPL-2.0-or-later
# The page: the same program linked twice, as one self-contained
# taxameter.html (code and WebAssembly inside, for opening from a file) and
# as taxameter.html, .js and .wasm in site/ for a web server.
set(web_dir ${PROJECT_SOURCE_DIR}/src/platform/web)
set(web_link_options
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['web_waitFrame']"
  -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sMALLOC=emmalloc
  -sINITIAL_MEMORY=16MB
  # Debian's emcc calls htmlmin wrongly; the page is small anyway.
  -sMINIFY_HTML=0
  -fexceptions
  --js-library ${web_dir}/host_library.js
  "SHELL:--pre-js ${web_dir}/page_view.js"
  "SHELL:--pre-js ${web_dir}/page_screens.js"
  "SHELL:--pre-js ${web_dir}/page_report.js"
  "SHELL:--pre-js ${web_dir}/page_large.js"
  "SHELL:--pre-js ${web_dir}/page_offline.js"
  "SHELL:--pre-js ${web_dir}/page.js"
  --shell-file ${web_dir}/shell.html)
set(web_inputs ${web_dir}/host_library.js ${web_dir}/page_view.js ${web_dir}/page_screens.js
  ${web_dir}/page_report.js ${web_dir}/page_large.js
  ${web_dir}/page_offline.js ${web_dir}/page.js ${web_dir}/shell.html)

foreach(kind page site)
  set(target taxameter_${kind})
  add_executable(${target} ${PROJECT_SOURCE_DIR}/src/main.cpp ${PROJECT_SOURCE_DIR}/src/command_line.cpp)
  target_link_libraries(${target} PRIVATE taxameter_meter taxameter_web_platform)
  target_compile_definitions(${target} PRIVATE TAXAMETER_VERSION="${PROJECT_VERSION}"
    TAXAMETER_HOMEPAGE="${TAXAMETER_HOMEPAGE}")
  target_link_options(${target} PRIVATE ${web_link_options})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME taxameter SUFFIX .html LINK_DEPENDS "${web_inputs}")
endforeach()
target_link_options(taxameter_page PRIVATE -sSINGLE_FILE=1)
set_target_properties(taxameter_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set_target_properties(taxameter_site PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/site)

# The site is also an app that works offline: its manifest, its icons and
# the service worker that keeps its files.
add_custom_command(TARGET taxameter_site POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/manifest.webmanifest ${web_dir}/service_worker.js
    ${PROJECT_BINARY_DIR}/site/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/data/icons/128x128.png
    ${PROJECT_BINARY_DIR}/site/icon-128.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/data/icons/256x256.png
    ${PROJECT_BINARY_DIR}/site/icon-256.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/data/taxameter.svg
    ${PROJECT_BINARY_DIR}/site/icon.svg)
