# The project's stand-ins recognised by their bytes, wherever a copy of one comes from.
#
# standin_of(FILE OUT): OUT names the stand-in that FILE is, else is empty. The sample data files are
# known by their SHA-256. The tools' bytes depend on the compiler that built them, so a stand-in tool
# is known by what every build of it holds: the name of the log it writes, as a UTF-16 string (looked
# for in files of up to 1 MiB, which no package's data file is).
function(standin_of file out)
  set(${out} "" PARENT_SCOPE)
  file(SHA256 ${file} digest)
  foreach(data_file IN ITEMS db.viv exhibition.exh exhibition.exha.tdb)
    file(SHA256 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${data_file} standin_digest)
    if(digest STREQUAL standin_digest)
      set(${out} "the stand-in ${data_file}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  file(SIZE ${file} size)
  if(size LESS_EQUAL 1048576)
    file(READ ${file} hex HEX)
    # "standin-tools.log" in UTF-16LE.
    string(FIND "${hex}" "7300740061006e00640069006e002d0074006f006f006c0073002e006c006f006700" at)
    if(NOT at EQUAL -1)
      set(${out} "a stand-in tool" PARENT_SCOPE)
    endif()
  endif()
endfunction()
