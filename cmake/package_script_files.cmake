# The files that the import script hands to the package's tools, read from its lines, for the trust
# check to read their descriptors.

include(${CMAKE_CURRENT_LIST_DIR}/text_lines.cmake)

# package_script_files(SCRIPT OUT): OUT is the list of the paths, relative to the game folder and with
# backslashes, that SCRIPT's genbhnhl, gfxpak and ImpBIG lines name, each once: every argument that is
# not an option (/i, /r, /c), but for the name of the entry in "ImpBIG /i ARCHIVE ENTRY FILE". A path the check cannot follow within the game folder (absolute,
# with . or .., a stream, a variable, a quote, a wildcard) stops the configure with the file and the line.
function(package_script_files script out)
  file(READ ${script} text)
  set(paths "")
  set(line_number 0)
  while(NOT text STREQUAL "")
    text_take_line(text line line_number)
    string(TOLOWER "${line}" lower)
    if(NOT lower MATCHES "^[ \t@]*(genbhnhl|gfxpak|impbig)(\\.exe)?([ \t]|\r?$)")
      continue()
    endif()
    set(tool ${CMAKE_MATCH_1})
    string(REGEX REPLACE "\r$" "" line "${line}")
    string(REGEX MATCH "[^ \t@]+" written "${line}")
    if(line MATCHES "[\"%!^&|<>()*?;]")
      message(FATAL_ERROR "${script}:${line_number}: the ${written} line holds \"${CMAKE_MATCH_0}\", so the files "
        "it hands to the tool cannot be told; name each as a plain path in the game folder (gamedata\\players.viv)")
    endif()
    string(REGEX MATCHALL "[^ \t]+" arguments "${line}")
    list(REMOVE_AT arguments 0)
    set(entry_at 0)
    if(tool STREQUAL "impbig" AND lower MATCHES "^[ \t@]*[^ \t]+[ \t]+/i[ \t]")
      set(entry_at 2)
    endif()
    set(at 0)
    foreach(argument IN LISTS arguments)
      if(argument MATCHES "^/[A-Za-z]$")
        continue()
      endif()
      math(EXPR at "${at} + 1")
      if(at EQUAL entry_at)
        continue()
      endif()
      string(REPLACE "/" "\\" path "${argument}")
      if(path MATCHES "^\\\\|:|\\\\\\\\|\\\\$|(^|\\\\)\\.\\.?(\\\\|$)")
        message(FATAL_ERROR "${script}:${line_number}: ${written} is handed \"${argument}\", which is not a path "
          "within the game folder; name a file there as gamedata\\players.viv does")
      endif()
      list(APPEND paths "${path}")
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES paths)
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()
