# Run after the page is linked (cmake -DOUT=<the page's folder> -P stamp_page.cmake): makes the
# page's files independent of the folder they were built in and of the moment of the link, and names the build in index.html so
# that the page asks for its own index.js, index.wasm and index.data and never another build's.
#
# The build's name is a digest of those three files: the same sources give the same page from any
# folder, and any change to them gives a new name. The service worker keeps each named set whole
# and switches to a new one only at a start, after every file of it has arrived.
if(NOT OUT)
  message(FATAL_ERROR "stamp_page.cmake needs -DOUT=<the page's folder>")
endif()

# The data package is named in index.js by the absolute path it was written to (its name and the
# name of the wait for it); the page knows it by its own name, which is all the loader needs.
file(READ "${OUT}/index.js" js)
string(REGEX REPLACE "\"datafile_/[^\"]*/index\\.data\"" "\"datafile_index.data\"" js "${js}")
string(REGEX REPLACE "\"/[^\"]*/index\\.data\"" "\"index.data\"" js "${js}")
# The package's id is drawn at random at every link: it becomes the data's own digest, so that the
# same sources give the same index.js.
file(SHA256 "${OUT}/index.data" data)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5" uuid "${data}")
string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${uuid}\"" js "${js}")
file(WRITE "${OUT}/index.js" "${js}")

set(digests "")
foreach(f index.js index.wasm index.data)
  file(SHA256 "${OUT}/${f}" d)
  string(APPEND digests "${f} ${d}\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 build)

file(READ "${OUT}/index.html" html)
string(REGEX REPLACE "src=\"index\\.js(\\?v=[0-9a-f]*)?\"" "src=\"index.js?v=${build}\"" html "${html}")
# The preloads ask for the same names as the loader will.
foreach(f index.wasm index.data)
  string(REGEX REPLACE "href=\"${f}(\\?v=[0-9a-f]*)?\"" "href=\"${f}?v=${build}\"" html "${html}")
endforeach()
string(REGEX REPLACE "tavBuild = '[^']*'" "tavBuild = '${build}'" html "${html}")
file(WRITE "${OUT}/index.html" "${html}")
