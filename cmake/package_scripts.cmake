# The package's own command scripts, checked for what cmd reads: ASCII text with CRLF line ends.

# package_script_stop(SCRIPT BEFORE WHAT): stops the configure at the line of the byte that follows
# BEFORE, the script's leading bytes (hex pairs, each after a space).
function(package_script_stop script before what)
  string(REGEX MATCHALL " 0a" line_ends "${before}")
  list(LENGTH line_ends count)
  math(EXPR line "${count} + 1")
  message(FATAL_ERROR "${script}:${line}: ${what}")
endfunction()

# package_script_for_cmd(SCRIPT COPY FILE_VAR SOURCE_VAR): FILE_VAR is SCRIPT itself when it is CRLF
# ASCII. A script whose lines end in LF alone is converted into COPY, which FILE_VAR then names: cmd
# reads such a file, but can miss its labels (goto, call). A NUL, a byte above 127 or a CR without its
# LF stops the configure with the file and the line. SOURCE_VAR says where the script came from, for
# the summary.
function(package_script_for_cmd script copy file_var source_var)
  # Read as hex pairs: CMake's text reading drops a line's CR and ends a string at a NUL.
  file(READ ${script} hex HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${hex} ")
  string(REGEX REPLACE " 00 .*" "" before "${bytes}")
  if(NOT before STREQUAL bytes)
    package_script_stop(${script} "${before}" "a NUL byte; a command script must be ASCII text")
  endif()
  string(REGEX REPLACE " [89a-f][0-9a-f] .*" "" before "${bytes}")
  if(NOT before STREQUAL bytes)
    string(LENGTH "${before}" at)
    string(SUBSTRING "${bytes}" ${at} 4 byte)
    string(STRIP "${byte}" byte)
    package_script_stop(${script} "${before}"
      "byte 0x${byte} is not ASCII; a command script must be ASCII text (cmd reads it in the player's code page)")
  endif()
  string(REPLACE " 0d 0a" " 0a" lf_bytes "${bytes}")
  string(REGEX REPLACE " 0d .*" "" before "${lf_bytes}")
  if(NOT before STREQUAL lf_bytes)
    package_script_stop(${script} "${before}" "a CR without its LF; lines must end in CRLF (or LF, converted)")
  endif()

  set(${file_var} ${script} PARENT_SCOPE)
  set(${source_var} "package folder" PARENT_SCOPE)
  string(REPLACE " 0d 0a" "" without_crlf "${bytes}")
  if(without_crlf MATCHES " 0a ")
    # The text reading gives each line without its CR, joined by LF. file(WRITE) would write in text
    # mode on a Windows host, each CR LF then CR CR LF; file(CONFIGURE) with a newline style writes
    # the bytes as they are, only when they change, and ends the last line with its own CR LF.
    file(READ ${script} text)
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(CONFIGURE OUTPUT ${copy} CONTENT "@text@" @ONLY NEWLINE_STYLE CRLF)
    message(STATUS "${script}: LF line ends converted to CRLF for cmd, into ${copy}")
    set(${file_var} ${copy} PARENT_SCOPE)
    set(${source_var} "package folder, LF line ends converted to CRLF" PARENT_SCOPE)
  else()
    file(REMOVE ${copy})
  endif()
endfunction()
