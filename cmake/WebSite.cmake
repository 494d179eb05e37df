# The web page, built by the `web` preset with Debian's emscripten into
# build/web/site/: index.html, the page's script and style, pakumo.js and
# pakumo.wasm (the game, the engine, the app layer and the web frontend), the
# two tunes rendered at build time, the icons and the web app manifest; and
# build/web/pakumo-web.zip, the same folder as one file for a game site.
# Nothing is downloaded: the tunes come from Debian's fluidsynth and lame and
# the TimGM6mb font, the program from emscripten's own system libraries.

find_program(PAKUMO_FLUIDSYNTH fluidsynth NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(PAKUMO_LAME lame NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The compressed copies of the site's files.
find_program(PAKUMO_BROTLI brotli NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(PAKUMO_GZIP gzip NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The font the window finds on a machine set up by ./play.sh.
find_file(PAKUMO_TUNE_FONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(PAKUMO_SITE ${CMAKE_BINARY_DIR}/site)
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/src/frontends/web)

file(GLOB web_sources CONFIGURE_DEPENDS ${web_dir}/*.cpp)
# What a phone waits for before the first frame is mostly the program's
# bytes: what runs once (start-up, the pictures' decoding, settings, files,
# the page's own code) is built for size; the engine and the game's rules,
# which run every tick, stay built for speed.
target_compile_options(pakumo_app PRIVATE -Os)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/game/assets/assets.cpp
                            TARGET_DIRECTORY pakumo_game PROPERTIES COMPILE_OPTIONS -Os)
add_executable(pakumo_web ${web_sources})
target_link_libraries(pakumo_web PRIVATE pakumo_app)
target_compile_options(pakumo_web PRIVATE -Os)
set_target_properties(pakumo_web PROPERTIES OUTPUT_NAME pakumo SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${PAKUMO_SITE})
# Debian's emscripten runs its JavaScript tools with `node` and needs
# Debian's node modules, which another Node.js does not search by itself.
set_target_properties(pakumo_web PROPERTIES CXX_LINKER_LAUNCHER
                      "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
target_link_options(pakumo_web PRIVATE
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=33554432
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall]"
  # The tunes' MIDI files, for their lengths: a play ends by the game's clock.
  "--embed-file=${CMAKE_CURRENT_SOURCE_DIR}/assets/music/pakumo_title.mid@/pakumo_title.mid"
  "--embed-file=${CMAKE_CURRENT_SOURCE_DIR}/assets/music/pakumo_game.mid@/pakumo_game.mid")
set_property(TARGET pakumo_web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/music/pakumo_title.mid
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/music/pakumo_game.mid)

# The tunes, rendered as the window's synthesiser plays them (same font, gain,
# rate, polyphony, no chorus or reverb, linear interpolation), then encoded.
set(site_files "")
foreach(tune pakumo_title pakumo_game)
  set(midi ${CMAKE_CURRENT_SOURCE_DIR}/assets/music/${tune}.mid)
  add_custom_command(OUTPUT ${PAKUMO_SITE}/${tune}.mp3
    COMMAND ${CMAKE_COMMAND} -DFLUIDSYNTH=${PAKUMO_FLUIDSYNTH} -DLAME=${PAKUMO_LAME}
            -DFONT=${PAKUMO_TUNE_FONT} -DMIDI=${midi} -DOUT=${PAKUMO_SITE}/${tune}.mp3
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/RenderTune.cmake
    DEPENDS ${midi} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/RenderTune.cmake
    COMMENT "Rendering ${tune}.mid")
  list(APPEND site_files ${PAKUMO_SITE}/${tune}.mp3)
endforeach()

# The page's own files, the icons and two replays to watch; the service
# worker is made from its template last (cmake/WebFinish.cmake).
file(GLOB page_files CONFIGURE_DEPENDS ${web_dir}/site/*)
list(FILTER page_files EXCLUDE REGEX "\\.in$")
foreach(file IN LISTS page_files)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${PAKUMO_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${PAKUMO_SITE}/${name} DEPENDS ${file})
  list(APPEND site_files ${PAKUMO_SITE}/${name})
endforeach()
foreach(size 64 128 192 256 512 maskable-512)
  set(icon_source ${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/pakumo-${size}.png)
  add_custom_command(OUTPUT ${PAKUMO_SITE}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon_source} ${PAKUMO_SITE}/icon-${size}.png
    DEPENDS ${icon_source})
  list(APPEND site_files ${PAKUMO_SITE}/icon-${size}.png)
endforeach()
# The sound effects, fetched when the player first acts (the program has
# none built in: its first frame needs none).
file(GLOB sound_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/sounds/*.wav)
foreach(file IN LISTS sound_files)
  get_filename_component(name ${file} NAME)
  string(REGEX MATCH "^[0-9]+" index ${name})
  add_custom_command(OUTPUT ${PAKUMO_SITE}/sound-${index}.wav
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${PAKUMO_SITE}/sound-${index}.wav DEPENDS ${file})
  list(APPEND site_files ${PAKUMO_SITE}/sound-${index}.wav)
endforeach()
foreach(replay clear gameover)
  set(file ${CMAKE_CURRENT_SOURCE_DIR}/tests/replays/${replay}.txt)
  add_custom_command(OUTPUT ${PAKUMO_SITE}/${replay}.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${PAKUMO_SITE}/${replay}.txt DEPENDS ${file})
  list(APPEND site_files ${PAKUMO_SITE}/${replay}.txt)
endforeach()

# Once every file is there: the service worker and the compressed copies.
set(PAKUMO_SITE_DONE ${CMAKE_BINARY_DIR}/site.done)
add_custom_command(OUTPUT ${PAKUMO_SITE_DONE}
  COMMAND ${CMAKE_COMMAND} -DSITE=${PAKUMO_SITE} -DSW_TEMPLATE=${web_dir}/site/sw.js.in
          -DBROTLI=${PAKUMO_BROTLI} -DGZIP=${PAKUMO_GZIP}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebFinish.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PAKUMO_SITE_DONE}
  DEPENDS pakumo_web ${site_files} ${web_dir}/site/sw.js.in
          ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebFinish.cmake
  COMMENT "Making the service worker and the compressed copies")

set(PAKUMO_SITE_ZIP ${CMAKE_BINARY_DIR}/pakumo-web.zip)
add_custom_command(OUTPUT ${PAKUMO_SITE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${PAKUMO_SITE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PAKUMO_SITE} ${CMAKE_COMMAND} -E tar cf ${PAKUMO_SITE_ZIP}
          --format=zip .
  DEPENDS ${PAKUMO_SITE_DONE}
  COMMENT "Packing pakumo-web.zip")
add_custom_target(pakumo_site ALL DEPENDS ${site_files} ${PAKUMO_SITE_DONE} ${PAKUMO_SITE_ZIP}
                  pakumo_web)

# The tick benchmark for bench/web_budgets.sh, beside the site (not in it).
# With the page's own memcpy, as the page has it.
add_executable(pakumo_web_tick_bench EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench/web_tick_bench.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/bench/bench_states.cpp ${web_dir}/web_memcpy.cpp)
target_link_libraries(pakumo_web_tick_bench PRIVATE pakumo_game)
set_target_properties(pakumo_web_tick_bench PROPERTIES OUTPUT_NAME web_tick_bench SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
                      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
target_link_options(pakumo_web_tick_bench PRIVATE -sENVIRONMENT=web -sINITIAL_MEMORY=33554432
  -sALLOW_MEMORY_GROWTH=1
  "--embed-file=${CMAKE_CURRENT_SOURCE_DIR}/tests/replays/clear.txt@/clear.txt")
