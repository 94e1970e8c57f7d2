# Optional Authenticode signing of the release exe with osslsigncode, as the last step of its link.
# Given SIGN_PKCS12 (with SIGN_PASSWORD_FILE when it has a password), or SIGN_CERT and SIGN_KEY, the
# exe in the build folder is the signed one. The signing time is SOURCE_DATE_EPOCH when it is set at
# configure time, else the build's time; an RSA signature is otherwise deterministic, so a rebuild
# with the same key and epoch gives the same bytes. SIGN_TIMESTAMP_URL adds an RFC 3161 time stamp,
# which differs from run to run.
#
# Appends the signing state to RELEASE_SETTINGS_TEXT; sign_release_exe(TARGET) adds the step.
set(SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file with the certificate and key that sign the installer")
set(SIGN_PASSWORD_FILE "" CACHE FILEPATH "File holding the password of SIGN_PKCS12 or SIGN_KEY (never logged)")
set(SIGN_CERT "" CACHE FILEPATH "Certificate that signs the installer, with SIGN_KEY (instead of SIGN_PKCS12)")
set(SIGN_KEY "" CACHE FILEPATH "Private key of SIGN_CERT")
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server for the signature (optional)")

if(SIGN_PKCS12 AND (SIGN_CERT OR SIGN_KEY))
  message(FATAL_ERROR "Signing: set SIGN_PKCS12, or SIGN_CERT and SIGN_KEY, not both")
endif()
if((SIGN_CERT OR SIGN_KEY) AND NOT (SIGN_CERT AND SIGN_KEY))
  message(FATAL_ERROR "Signing: SIGN_CERT and SIGN_KEY go together")
endif()

# sign_release_exe(TARGET): signs TARGET's file in place after each link (cmake/sign_exe.cmake); a
# changed certificate, key or password file links and signs again.
function(sign_release_exe target)
  if(NOT sign_arguments)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${OSSLSIGNCODE}
      "-DSIGN_ARGUMENTS=-h;sha256;-n;${PROJECT_NAME};-i;${PACKAGE_WEB_PAGE_URL};${sign_arguments}"
      -DEXE=$<TARGET_FILE:${target}> -P ${PROJECT_SOURCE_DIR}/cmake/sign_exe.cmake
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${SIGN_PKCS12} ${SIGN_CERT} ${SIGN_KEY} ${SIGN_PASSWORD_FILE})
endfunction()

set(sign_arguments "")
if(SIGN_PKCS12)
  set(sign_arguments -pkcs12 ${SIGN_PKCS12})
  set(sign_with "SIGN_PKCS12 ${SIGN_PKCS12}")
elseif(SIGN_CERT)
  set(sign_arguments -certs ${SIGN_CERT} -key ${SIGN_KEY})
  set(sign_with "SIGN_CERT ${SIGN_CERT}")
endif()

if(NOT sign_arguments)
  string(APPEND RELEASE_SETTINGS_TEXT
    "Signed: no (set SIGN_PKCS12, or SIGN_CERT and SIGN_KEY, to sign with Authenticode)\n")
  return()
endif()

foreach(file IN ITEMS ${SIGN_PKCS12} ${SIGN_CERT} ${SIGN_KEY} ${SIGN_PASSWORD_FILE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Signing: ${file} does not exist")
  endif()
endforeach()
find_program(OSSLSIGNCODE osslsigncode)
if(NOT OSSLSIGNCODE)
  message(FATAL_ERROR "Signing needs osslsigncode (Debian's package; scripts/install-deps.sh installs it)")
endif()
# osslsigncode reads the password from the file: it is never on a command line or in a log.
if(SIGN_PASSWORD_FILE)
  list(APPEND sign_arguments -readpass ${SIGN_PASSWORD_FILE})
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(sign_epoch $ENV{SOURCE_DATE_EPOCH})
  if(NOT sign_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "Signing: SOURCE_DATE_EPOCH \"${sign_epoch}\" is not a number of seconds")
  endif()
  list(APPEND sign_arguments -time ${sign_epoch})
  string(TIMESTAMP sign_date "%Y-%m-%d %H:%M:%S UTC" UTC)
  set(sign_time "signing time SOURCE_DATE_EPOCH ${sign_epoch} (${sign_date})")
else()
  set(sign_time "signing time the build's time (SOURCE_DATE_EPOCH not set)")
endif()
if(SIGN_TIMESTAMP_URL)
  list(APPEND sign_arguments -ts ${SIGN_TIMESTAMP_URL})
  string(APPEND sign_time ", time-stamped by ${SIGN_TIMESTAMP_URL}")
else()
  string(APPEND sign_time ", no time stamp")
endif()
string(APPEND RELEASE_SETTINGS_TEXT
  "Signed: yes, Authenticode SHA-256 with ${sign_with}; ${sign_time}\n")
