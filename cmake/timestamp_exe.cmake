# An RFC 3161 time stamp added to a signed exe, from the first of a list of servers that answers.
# The time stamp goes on after the signing, with osslsigncode's add command, which needs no key: a
# server that fails is tried again, and the next one after it, without logging in to a token again.
#
# Included, it gives timestamp_exe(). Run as a script, it is the second step of a release whose
# reproducible exe was built and checked first:
#   cmake -DEXE=checked.exe -DOUT=stamped.exe "-DTIMESTAMP_URLS=http://ts.one;http://ts.two"
#         [-DOSSLSIGNCODE=path] -P cmake/timestamp_exe.cmake
# time-stamps exactly EXE's bytes into OUT, then checks that only the signature changed: both without
# their signatures are the same bytes, and the signer's signature value is the same.

set(timestamp_tries 3)
set(timestamp_wait_seconds 2)

# timestamp_exe(OSSLSIGNCODE IN OUT URLS ERROR_VAR): OUT is IN time-stamped by the first of URLS that
# answers, each tried up to timestamp_tries times; ERROR_VAR is empty then, else what each last said.
function(timestamp_exe osslsigncode in out urls error_var)
  set(errors "")
  foreach(url IN LISTS urls)
    foreach(try RANGE 1 ${timestamp_tries})
      file(REMOVE ${out})
      execute_process(COMMAND ${osslsigncode} add -ts ${url} -in ${in} -out ${out}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
      if(result EQUAL 0)
        set(${error_var} "" PARENT_SCOPE)
        return()
      endif()
      if(try LESS timestamp_tries)
        message(STATUS "Time stamp: ${url} failed (try ${try} of ${timestamp_tries}); trying again")
        execute_process(COMMAND ${CMAKE_COMMAND} -E sleep ${timestamp_wait_seconds})
      endif()
    endforeach()
    string(REGEX REPLACE "\n+$" "" output "${output}")
    string(REPLACE "\n" " | " output "${output}")
    string(APPEND errors "\n  ${url}: ${output}")
  endforeach()
  file(REMOVE ${out})
  set(${error_var} "${errors}" PARENT_SCOPE)
endfunction()

# timestamp_signature_value(OSSLSIGNCODE OPENSSL EXE OUT): the signer's signature value of EXE, as
# openssl prints it.
function(timestamp_signature_value osslsigncode openssl exe out)
  set(signature ${exe}.signature.der)
  execute_process(COMMAND ${osslsigncode} extract-signature -in ${exe} -out ${signature}
    OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${openssl} pkcs7 -inform DER -in ${signature} -print -noout
    OUTPUT_VARIABLE printed ERROR_QUIET)
  file(REMOVE ${signature})
  string(FIND "${printed}" "enc_digest:" start)
  string(FIND "${printed}" "unauth_attr:" end)
  set(value "")
  if(start GREATER -1 AND end GREATER start)
    math(EXPR length "${end} - ${start}")
    string(SUBSTRING "${printed}" ${start} ${length} value)
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

foreach(name IN ITEMS EXE OUT TIMESTAMP_URLS)
  if(NOT DEFINED ${name} OR "${${name}}" STREQUAL "")
    message(FATAL_ERROR "Usage: cmake -DEXE=checked.exe -DOUT=stamped.exe \"-DTIMESTAMP_URLS=url;url\" "
      "-P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()
if(NOT OSSLSIGNCODE)
  find_program(OSSLSIGNCODE osslsigncode REQUIRED)
endif()
find_program(OPENSSL openssl REQUIRED)
get_filename_component(OUT "${OUT}" ABSOLUTE)
timestamp_exe(${OSSLSIGNCODE} ${EXE} ${OUT} "${TIMESTAMP_URLS}" errors)
if(errors)
  message(FATAL_ERROR " Time stamp: no server answered, ${EXE} is left as it was:${errors}")
endif()

# Only the signature may differ: the image, and the signer's signature over it, stay.
set(stamped_unsigned ${OUT}.image)
set(checked_unsigned ${OUT}.checked-image)
execute_process(COMMAND ${OSSLSIGNCODE} remove-signature -in ${EXE} -out ${checked_unsigned} OUTPUT_QUIET)
execute_process(COMMAND ${OSSLSIGNCODE} remove-signature -in ${OUT} -out ${stamped_unsigned} OUTPUT_QUIET)
file(SHA256 ${checked_unsigned} checked_image)
file(SHA256 ${stamped_unsigned} stamped_image)
file(REMOVE ${checked_unsigned} ${stamped_unsigned})
timestamp_signature_value(${OSSLSIGNCODE} ${OPENSSL} ${EXE} checked_signature)
timestamp_signature_value(${OSSLSIGNCODE} ${OPENSSL} ${OUT} stamped_signature)
if(NOT checked_image STREQUAL stamped_image OR checked_signature STREQUAL ""
    OR NOT checked_signature STREQUAL stamped_signature)
  file(REMOVE ${OUT})
  message(FATAL_ERROR " Time stamp: the stamped exe differs from ${EXE} in more than the signature's "
    "time stamp; it is removed")
endif()
message("Time-stamped ${EXE} into ${OUT}: the same image and signature, with a time stamp added")
