# The browser build's libraries, as the targets the desktop's pkg-config lookups make,
# from the folder tools/web-libs fills (MATCH3_WEB_LIBS), and the page around the game.
set(MATCH3_WEB_LIBS "$ENV{MATCH3_WEB_LIBS}" CACHE PATH "The libraries built by tools/web-libs")
if(NOT EXISTS "${MATCH3_WEB_LIBS}/.done")
  message(FATAL_ERROR "MATCH3_WEB_LIBS (${MATCH3_WEB_LIBS}) holds no libraries: "
                      "build with tools/web-build, which makes them first")
endif()
set(web_include ${MATCH3_WEB_LIBS}/include)
set(web_lib ${MATCH3_WEB_LIBS}/lib)

function(match3_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${web_lib}/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
match3_web_library(PkgConfig::SDL2 SDL2_ttf SDL2_mixer SDL2 freetype)
# Ahead of emscripten's own SDL headers, which the compiler otherwise finds first.
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             ${web_include}/SDL2 ${web_include}/freetype2)
match3_web_library(PkgConfig::CAIRO cairo pixman-1 png16 z)
set_property(TARGET PkgConfig::CAIRO APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             ${web_include}/cairo)
match3_web_library(PkgConfig::SQLITE sqlite3)
match3_web_library(PkgConfig::PUGIXML pugixml)
match3_web_library(PkgConfig::JPEG jpeg)
# The browser's fetch stands in for libcurl.
add_library(PkgConfig::CURL INTERFACE IMPORTED)
set(match3_desktop_only_sources engine/WebRequest.cpp)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${web_include}")

# C++ exceptions are part of the game's error handling (the readers of outside files).
# A routine that hands over to the next one (await_suspend returning a handle) needs
# wasm's tail calls. The coroutine types are libc++ 14's experimental ones, which the
# compiler warns are going away: they are what this library has.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# match3.html with its .js, .wasm and .data: the game's data and the fonts are packed
# at the paths the game looks in.
function(match3_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/apps/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sFETCH=1 -sFORCE_FILESYSTEM=1
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json" -sMINIFY_HTML=0
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${fonts}/${font}@${fonts}/${font}")
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js
               ${web}/library-funcs.json)
endfunction()
