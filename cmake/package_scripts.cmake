# The package's own command scripts, checked for what cmd reads: ASCII text with CRLF line ends.
include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)

# package_script_line(TEXT OUT): the line number at the end of TEXT.
function(package_script_line text out)
  string(REGEX MATCHALL "\n" line_ends "${text}")
  list(LENGTH line_ends count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# package_script_for_cmd(SCRIPT COPY FILE_VAR SOURCE_VAR): FILE_VAR is SCRIPT itself when it is CRLF
# ASCII. A script whose lines end in LF alone is converted into COPY, which FILE_VAR then names: cmd
# reads such a file, but can miss its labels (goto, call). A NUL, a byte above 127 or a CR without its LF
# stops the configure with the file and the line. SOURCE_VAR says where the script came from, for the
# summary.
function(package_script_for_cmd script copy file_var source_var)
  file(READ ${script} text)
  file(SIZE ${script} size)
  string(LENGTH "${text}" length)
  # A CMake string ends at a NUL byte.
  if(NOT length EQUAL size)
    package_script_line("${text}" line)
    message(FATAL_ERROR "${script}:${line}: a NUL byte; a command script must be ASCII text")
  endif()
  set(high "")
  foreach(code RANGE 128 255)
    string(ASCII ${code} char)
    string(APPEND high "${char}")
  endforeach()
  string(REGEX MATCH "^[^${high}]*" ascii_part "${text}")
  string(LENGTH "${ascii_part}" ascii_length)
  if(ascii_length LESS length)
    package_script_line("${ascii_part}" line)
    string(SUBSTRING "${text}" ${ascii_length} 1 byte)
    string(HEX "${byte}" byte)
    message(FATAL_ERROR "${script}:${line}: byte 0x${byte} is not ASCII; "
      "a command script must be ASCII text (cmd reads it in the player's code page)")
  endif()
  string(REPLACE "\r\n" "\n" lf_text "${text}")
  string(FIND "${lf_text}" "\r" lone_cr)
  if(NOT lone_cr EQUAL -1)
    string(SUBSTRING "${lf_text}" 0 ${lone_cr} before_cr)
    package_script_line("${before_cr}" line)
    message(FATAL_ERROR "${script}:${line}: a CR without its LF; lines must end in CRLF (or LF, converted)")
  endif()

  set(${file_var} ${script} PARENT_SCOPE)
  set(${source_var} "package folder" PARENT_SCOPE)
  string(REPLACE "\r\n" "" without_crlf "${text}")
  if(without_crlf MATCHES "\n")
    string(REPLACE "\n" "\r\n" crlf_text "${lf_text}")
    write_if_changed(${copy} "${crlf_text}")
    message(STATUS "${script}: LF line ends converted to CRLF for cmd, into ${copy}")
    set(${file_var} ${copy} PARENT_SCOPE)
    set(${source_var} "package folder, LF line ends converted to CRLF" PARENT_SCOPE)
  else()
    file(REMOVE ${copy})
  endif()
endfunction()
