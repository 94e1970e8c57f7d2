# cmake -DOSSLSIGNCODE=path -DSIGN_ARGUMENTS=list -DEXE=file -P sign_exe.cmake
# Signs EXE in place with osslsigncode's sign command and SIGN_ARGUMENTS. When signing fails, the
# unsigned EXE goes too: a signed build never leaves an unsigned exe to ship by mistake, and the next
# build links and signs again.
file(REMOVE ${EXE}.signed)
execute_process(COMMAND ${OSSLSIGNCODE} sign ${SIGN_ARGUMENTS} -in ${EXE} -out ${EXE}.signed
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE ${EXE} ${EXE}.signed)
  message(FATAL_ERROR "Signing ${EXE} failed, and the unsigned exe is removed:\n${output}")
endif()
file(RENAME ${EXE}.signed ${EXE})
