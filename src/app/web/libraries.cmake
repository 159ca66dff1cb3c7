# The browser build's libraries are static: under the desktop's target names, with the private
# libraries they need (their static configs leave those out), all from the prefix web.sh built.
get_filename_component(web_lib "${SDL2_DIR}/../.." ABSOLUTE)  # PREFIX/lib/cmake/SDL2
set(web_private_SDL2_ttf ${web_lib}/libfreetype.a ${web_lib}/libpng16.a ${web_lib}/libz.a)
set(web_private_SDL2_image ${web_lib}/libpng16.a ${web_lib}/libz.a)
foreach(name SDL2 SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${name}::${name})
    add_library(${name}::${name} INTERFACE IMPORTED)
    target_link_libraries(${name}::${name} INTERFACE ${name}::${name}-static ${web_private_${name}})
  endif()
endforeach()
