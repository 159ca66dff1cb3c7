# The desktop install: the program, its menu entry, icons, software-centre metadata and manual
# page. The game keeps no data files (pictures and sounds are made in code) and uses Debian's font
# packages where they install their files, so the program alone is enough to run.
include(GNUInstallDirs)

set(NOMVIA_APP_ID com.nomvia.nomvia)
# The date of PROJECT_VERSION's release, with its notes in the metainfo and debian/changelog.
set(NOMVIA_RELEASE_DATE 2026-12-25)
set(NOMVIA_HOMEPAGE "https://play.google.com/store/apps/developer?id=Nomvia+Studio")
set(NOMVIA_SCREENSHOT_URL "https://nomvia.com/screenshots/${PROJECT_VERSION}" CACHE STRING
    "where the screenshots in <build>/desktop/screenshots are published, for the metainfo")
# Debian keeps games in <prefix>/games, which is on its users' PATH.
set(NOMVIA_INSTALL_GAMESDIR games CACHE STRING "where the program goes, under the install prefix")
set(NOMVIA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${desktop_out}/icons ${desktop_out}/screenshots)

# The man page generator and the icon painter; tests check them too.
add_library(nomvia_desktop STATIC EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/src/app/desktop/ManPage.cpp
                                                  ${CMAKE_SOURCE_DIR}/src/app/desktop/Icon.cpp)
target_link_libraries(nomvia_desktop PUBLIC nomvia_app)
if(TARGET nomvia_tests)
  target_link_libraries(nomvia_tests PRIVATE nomvia_desktop)
endif()

configure_file(${CMAKE_SOURCE_DIR}/desktop/${NOMVIA_APP_ID}.metainfo.xml.in
               ${desktop_out}/english/${NOMVIA_APP_ID}.metainfo.xml @ONLY)

# The menu entry and the software centre's text in every language, from the catalogues in po/ (the
# entries under "the menu entry" and "the software centre"), the gettext way. msgfmt reads
# po/LINGUAS, which must name every po/*.po.
find_program(NOMVIA_MSGFMT msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS linguas REGEX "^[^#]")
list(SORT linguas)
set(po_languages)
foreach(po ${NOMVIA_PO_FILES})
  get_filename_component(code ${po} NAME_WE)
  list(APPEND po_languages ${code})
endforeach()
list(SORT po_languages)
if(NOT linguas STREQUAL po_languages)
  message(FATAL_ERROR "po/LINGUAS names ${linguas}, po/ holds ${po_languages}")
endif()
add_custom_command(OUTPUT ${desktop_out}/${NOMVIA_APP_ID}.metainfo.xml
  COMMAND ${NOMVIA_MSGFMT} --xml --template=${desktop_out}/english/${NOMVIA_APP_ID}.metainfo.xml
          -d ${CMAKE_SOURCE_DIR}/po -o ${desktop_out}/${NOMVIA_APP_ID}.metainfo.xml
  DEPENDS ${desktop_out}/english/${NOMVIA_APP_ID}.metainfo.xml ${NOMVIA_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the software centre's text")
add_custom_command(OUTPUT ${desktop_out}/${NOMVIA_APP_ID}.desktop
  COMMAND ${NOMVIA_MSGFMT} --desktop --template=${CMAKE_SOURCE_DIR}/desktop/${NOMVIA_APP_ID}.desktop.in
          -d ${CMAKE_SOURCE_DIR}/po -o ${desktop_out}/${NOMVIA_APP_ID}.desktop
  DEPENDS ${CMAKE_SOURCE_DIR}/desktop/${NOMVIA_APP_ID}.desktop.in ${NOMVIA_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the menu entry")
add_custom_target(nomvia_desktop_texts ALL
  DEPENDS ${desktop_out}/${NOMVIA_APP_ID}.metainfo.xml ${desktop_out}/${NOMVIA_APP_ID}.desktop)

# The build runs its own tools: not where it makes programs for another machine (the browser).
if(NOT CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
  add_executable(nomvia_man_page ${CMAKE_SOURCE_DIR}/src/app/desktop/make_man_page.cpp)
  target_link_libraries(nomvia_man_page PRIVATE nomvia_desktop)
  add_executable(nomvia_icons ${CMAKE_SOURCE_DIR}/src/app/desktop/make_icons.cpp)
  target_link_libraries(nomvia_icons PRIVATE nomvia_desktop)

  add_custom_command(OUTPUT ${desktop_out}/nomvia.6
    COMMAND nomvia_man_page ${desktop_out}/nomvia.6 ${PROJECT_VERSION} ${NOMVIA_RELEASE_DATE}
    DEPENDS nomvia_man_page
    COMMENT "Writing the manual page from --help")
  set(icon_files)
  foreach(size ${NOMVIA_ICON_SIZES})
    list(APPEND icon_files ${desktop_out}/icons/icon-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND nomvia_icons ${desktop_out}/icons ${NOMVIA_ICON_SIZES}
    DEPENDS nomvia_icons
    COMMENT "Drawing the desktop icons")
  set(screenshot_files)
  foreach(name menu mini-games matching-cards burger-maker)
    list(APPEND screenshot_files ${desktop_out}/screenshots/${name}.png)
  endforeach()
  # A fresh store each time, and no settings file, so the pictures are those of a first launch.
  # Asked for by name (they are published, not installed), so a relink of the game does not take
  # them again.
  add_custom_command(OUTPUT ${screenshot_files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${desktop_out}/screenshots/data
    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=${desktop_out}/screenshots/data
            XDG_CONFIG_DIRS=${desktop_out}/screenshots/data $<TARGET_FILE:nomvia> --headless --seed 1
            --size 1080x1920 --data-dir ${desktop_out}/screenshots/data
            --script ${CMAKE_SOURCE_DIR}/desktop/screenshots.nvs
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${desktop_out}/screenshots/data
    WORKING_DIRECTORY ${desktop_out}/screenshots
    DEPENDS nomvia ${CMAKE_SOURCE_DIR}/desktop/screenshots.nvs
    COMMENT "Taking the screenshots")
  add_custom_target(nomvia_desktop_files ALL DEPENDS ${desktop_out}/nomvia.6 ${icon_files})
  add_custom_target(nomvia_screenshots DEPENDS ${screenshot_files})

  install(TARGETS nomvia RUNTIME DESTINATION ${NOMVIA_INSTALL_GAMESDIR})
  install(FILES ${desktop_out}/${NOMVIA_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop_out}/${NOMVIA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size ${NOMVIA_ICON_SIZES})
    install(FILES ${desktop_out}/icons/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${NOMVIA_APP_ID}.png)
  endforeach()
  install(FILES ${desktop_out}/nomvia.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

  if(NOMVIA_TESTS)
    add_test(NAME Desktop.EntryIsValid
             COMMAND desktop-file-validate ${desktop_out}/${NOMVIA_APP_ID}.desktop)
    add_test(NAME Desktop.MetainfoIsValid
             COMMAND appstreamcli validate --no-net --pedantic ${desktop_out}/${NOMVIA_APP_ID}.metainfo.xml)
    # man prints what it cannot lay out on stderr; any of it fails the test.
    add_test(NAME Desktop.ManPageReadsWithoutWarnings COMMAND sh -c
      "out=$(man --warnings -E UTF-8 -l -Tutf8 -Z \"$0\" 2>&1 >/dev/null) && [ -z \"$out\" ] || { echo \"$out\"; exit 1; }"
      ${desktop_out}/nomvia.6)
  endif()
endif()
