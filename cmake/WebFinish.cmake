# The last steps of the web page's site, run with `cmake -P` once every file
# of it is in place (cmake/WebSite.cmake):
#   -DSITE=<the site's folder> -DSW_TEMPLATE=<sw.js.in> -DBROTLI=<brotli> -DGZIP=<gzip>
#
# 1. sw.js, the service worker, from its template: the cache is named for a
#    hash of every file's contents (a new build is a new cache), and lists
#    every file, so the page plays offline after a first visit.
# 2. A brotli and a gzip copy beside every file that compresses (.br, .gz),
#    for a server that sends them to the browsers that take them.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "(\\.br|\\.gz)$")
list(REMOVE_ITEM files sw.js)
list(SORT files)

set(contents "")
set(listed "")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND contents "${name} ${sum}\n")
  string(APPEND listed "  \"${name}\",\n")
endforeach()
string(SHA256 build "${contents}")
string(SUBSTRING "${build}" 0 16 build)
set(PAKUMO_CACHE "pakumo-${build}")
# The page itself by its folder's address too, as a home screen opens it.
set(PAKUMO_FILES "  \"./\",\n${listed}")
configure_file(${SW_TEMPLATE} ${SITE}/sw.js @ONLY)

list(APPEND files sw.js)
foreach(name IN LISTS files)
  if(NOT name MATCHES "\\.(html|css|js|wasm|webmanifest|txt|wav)$")
    continue()  # pictures and MP3 files are compressed already
  endif()
  # Fixed options and no name or time in the gzip header: the same site
  # gives the same bytes.
  execute_process(COMMAND ${BROTLI} --quality=11 --force --keep --output=${SITE}/${name}.br
                          ${SITE}/${name}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli failed on ${name}")
  endif()
  execute_process(COMMAND ${GZIP} -9 --no-name --stdout ${SITE}/${name}
                  OUTPUT_FILE ${SITE}/${name}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${name}")
  endif()
endforeach()
