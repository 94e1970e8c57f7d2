# cmake -DRC_FILE=payload.rc -DRESOURCE_LIST=resources.list -DSUMMARY_FILE=out.txt
#       -DDIGESTS_FILE=digests.txt -DSETTINGS_FILE=settings.txt -P payload_summary.cmake
# Prints, and keeps in SUMMARY_FILE, what the resource script embeds: file, resource name, size, SHA-256,
# and the name the file was found under when its case differs from the catalogue's (RESOURCE_LIST).
# The project's stand-ins are marked, by their bytes, wherever they come from: an installer with them
# is no release.
# Then the release's settings and signing, as SETTINGS_FILE states them. DIGESTS_FILE gets the table
# that the installer carries and checks every file it writes against: "<resource name> <SHA-256>" a line.
include(${CMAKE_CURRENT_LIST_DIR}/standins/recognise.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/package_files.cmake)
file(STRINGS ${RESOURCE_LIST} catalogue REGEX "^[^#]")
foreach(row IN LISTS catalogue)
  string(REGEX MATCH "^([^ \t]+)[ \t]+([^ \t]+)$" _ "${row}")
  set(catalogue_name_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
file(STRINGS ${RC_FILE} rows REGEX "^[^ ]+ RCDATA \".*\"$")
set(summary "Payload (${RC_FILE}):\n")
set(digests "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "^([^ ]+) RCDATA \"(.*)\"$" _ "${row}")
  set(resource_name ${CMAKE_MATCH_1})
  set(file_path ${CMAKE_MATCH_2})
  set(file_name ${catalogue_name_${resource_name}})
  package_found_as(${file_path} ${file_name} found_as)
  file(SIZE ${file_path} size)
  file(SHA256 ${file_path} sha256)
  set(mark "")
  standin_of(${file_path} standin)
  if(standin)
    set(mark " [STAND-IN, not the package's file]")
    set(has_standins TRUE)
  endif()
  string(APPEND summary "  ${file_name} -> ${resource_name}, ${size} bytes, SHA-256 ${sha256}${mark}\n")
  string(APPEND digests "${resource_name} ${sha256}\n")
  string(APPEND summary "    from ${file_path}${found_as}\n")
endforeach()
if(has_standins)
  string(APPEND summary "Stand-ins embedded: this installer is for tests and the demo only (see PAYLOAD_DIR).\n")
endif()
string(APPEND summary "The installer carries these SHA-256 digests and checks every file it writes against its own\n"
  "before it replaces anything; a file that differs stops the install as damaged.\n")
if(SETTINGS_FILE)
  file(READ ${SETTINGS_FILE} settings)
  string(APPEND summary "${settings}")
endif()
file(WRITE ${SUMMARY_FILE} "${summary}")
file(WRITE ${DIGESTS_FILE} "${digests}")
message("${summary}")
