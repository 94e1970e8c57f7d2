# The package folder's files found by name in any case: files copied from Windows, where names are
# case-blind, come as IMPBIG.EXE, ImpBIG.exe or impbig.exe alike.

# package_file_in(DIR NAME OUT): OUT is the path of DIR's file named NAME in any case, or empty when
# DIR has none. Two that match stop the configure with both names: which one is meant cannot be told.
# A file found under another name is said once, for the summary's "found as".
function(package_file_in dir name out)
  file(GLOB entries LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
  string(TOLOWER "${name}" wanted)
  set(found "")
  foreach(entry IN LISTS entries)
    string(TOLOWER "${entry}" lower)
    if(lower STREQUAL wanted)
      list(APPEND found "${entry}")
    endif()
  endforeach()
  list(LENGTH found count)
  if(count GREATER 1)
    list(JOIN found " and " names)
    message(FATAL_ERROR "PAYLOAD_DIR ${dir} holds ${count} files named ${name} in different cases: "
      "${names}; keep the one to embed")
  endif()
  if(count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  if(NOT found STREQUAL name)
    message(STATUS "${name}: found as ${dir}/${found}")
  endif()
  set(${out} "${dir}/${found}" PARENT_SCOPE)
endfunction()

# package_found_as(PATH NAME OUT): OUT is " (found as <PATH's file name>)" when that name is not NAME.
function(package_found_as path name out)
  get_filename_component(file_name "${path}" NAME)
  set(${out} "" PARENT_SCOPE)
  if(NOT file_name STREQUAL name)
    set(${out} " (found as ${file_name})" PARENT_SCOPE)
  endif()
endfunction()
