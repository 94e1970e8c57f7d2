# cmake -DOSSLSIGNCODE=path -DSIGN_ARGUMENTS=list -DEXE=file -DSUMMARY_FILE=file -DSIGNED_FILE=file
#       -P sign_exe.cmake
# Signs EXE in place with osslsigncode's sign command and SIGN_ARGUMENTS, and then replaces the
# payload summary's "Signed:" line with SIGNED_FILE's. When signing fails, or the signed exe cannot
# take the unsigned one's place, the unsigned EXE goes too: a signed build never leaves an unsigned
# exe to ship by mistake, and the next build links and signs again. The summary then says so.

# summary_says(LINE): LINE in place of the summary's "Signed:" line.
function(summary_says line)
  file(READ ${SUMMARY_FILE} summary)
  string(FIND "${summary}" "\nSigned: " start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${SUMMARY_FILE} has no \"Signed:\" line")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${summary}" 0 ${start} before)
  string(SUBSTRING "${summary}" ${start} -1 after)
  string(FIND "${after}" "\n" end)
  string(SUBSTRING "${after}" ${end} -1 after)
  file(WRITE ${SUMMARY_FILE} "${before}${line}${after}")
endfunction()

# give_up(WHAT WHY): removes both exes, says so in the summary and stops with WHAT and WHY.
function(give_up what why)
  file(REMOVE ${EXE} ${EXE}.signed)
  summary_says("Signed: no, the signing failed and the unsigned exe was removed (see the build's output)")
  message(FATAL_ERROR "${what}, and the unsigned exe is removed:\n${why}")
endfunction()

file(REMOVE ${EXE}.signed)
execute_process(COMMAND ${OSSLSIGNCODE} sign ${SIGN_ARGUMENTS} -in ${EXE} -out ${EXE}.signed
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  give_up("Signing ${EXE} failed" "${output}")
endif()
file(RENAME ${EXE}.signed ${EXE} RESULT renamed)
if(NOT renamed EQUAL 0)
  give_up("The signed exe could not take the place of ${EXE}" "${renamed}")
endif()
file(READ ${SIGNED_FILE} signed)
string(STRIP "${signed}" signed)
summary_says("${signed}")
message("${signed}")
