# The browser build (emcmake): nomvia.js, .wasm and .data beside the page, its manifest, service
# worker and icons. scripts/web.sh makes the subset fonts and icons first and finishes the folder.
set(NOMVIA_WEB_ASSETS "${CMAKE_BINARY_DIR}/assets" CACHE PATH "the subset fonts made by scripts/web.sh")

# emcc's clang 14 warns that its experimental coroutines will go in LLVM 15: they are the
# fallback our coroutine header takes on libc++ 13.
foreach(target nomvia_platform nomvia_game nomvia_app nomvia)
  target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
endforeach()

# What the page calls in the game: in the program itself, so the linker keeps it.
target_sources(nomvia PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PageHooks.cpp)

# Without these two SDL's audio cannot start (the names start with '$', which Ninja would eat).
set(library_funcs ${CMAKE_BINARY_DIR}/library-funcs.json)
file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(exported_funcs ${CMAKE_BINARY_DIR}/exported-funcs.json)
file(WRITE ${exported_funcs} "[\"_main\", \"_malloc\", \"_free\"]")
set(exported_runtime ${CMAKE_BINARY_DIR}/exported-runtime.json)
file(WRITE ${exported_runtime} "[\"ccall\", \"UTF8ToString\"]")

# The fonts go where the desktop build finds them, so the code reads the same paths.
set(fonts_in_page andika/Andika-Regular.ttf andika/Andika-Bold.ttf noto/NotoColorEmoji.ttf)
set(preload)  # and the JavaScript libraries
set(font_files)
foreach(font ${fonts_in_page})
  get_filename_component(name ${font} NAME)
  list(APPEND preload "SHELL:--preload-file ${NOMVIA_WEB_ASSETS}/${name}@/usr/share/fonts/truetype/${font}")
  list(APPEND font_files ${NOMVIA_WEB_ASSETS}/${name})
endforeach()

# The page's side of the platform's browser backends.
file(GLOB_RECURSE js_libraries CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*/web/*.js)
foreach(library ${js_libraries})
  list(APPEND preload "SHELL:--js-library ${library}")
endforeach()

target_link_options(nomvia PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}" "-sEXPORTED_FUNCTIONS=@${exported_funcs}"
  "-sEXPORTED_RUNTIME_METHODS=@${exported_runtime}"
  ${preload})
set_property(TARGET nomvia APPEND PROPERTY LINK_DEPENDS ${js_libraries} ${font_files})
