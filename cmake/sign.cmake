# Optional Authenticode signing of the release exe with osslsigncode, as the last step of its link.
# Three ways, one at a time:
#   SIGN_PKCS12 (with SIGN_PASSWORD_FILE when it has a password);
#   SIGN_CERT and SIGN_KEY, a certificate and a key file;
#   SIGN_PKCS11_MODULE, the PKCS#11 library of a token or an HSM, with SIGN_KEY the key's pkcs11: URI,
#   SIGN_CERT the certificate's file or its pkcs11: URI on the token, and SIGN_PASSWORD_FILE the PIN.
# The exe in the build folder is then the signed one. The signing time is SOURCE_DATE_EPOCH when it is
# set at configure time, else the build's time; an RSA signature is otherwise deterministic, so a
# rebuild with the same key and epoch gives the same bytes. SIGN_TIMESTAMP_URL adds an RFC 3161 time
# stamp, which differs from run to run. A password or PIN is read from its file by osslsigncode only.
#
# Appends the signing's plan to RELEASE_SETTINGS_TEXT; sign_release_exe(TARGET) adds the step, which
# states the outcome in the payload summary (PAYLOAD_SUMMARY_FILE).
set(SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file with the certificate and key that sign the installer")
set(SIGN_PASSWORD_FILE "" CACHE FILEPATH
  "File holding the password of SIGN_PKCS12 or SIGN_KEY, or the token's PIN (never logged)")
set(SIGN_PKCS11_MODULE "" CACHE FILEPATH
  "PKCS#11 library of the token or HSM that holds the signing key (SIGN_KEY is then a pkcs11: URI)")
set(SIGN_CERT_help
  "Certificate that signs the installer, with SIGN_KEY: a file, or a pkcs11: URI on the token")
set(SIGN_KEY_help "Private key of SIGN_CERT: a file, or with SIGN_PKCS11_MODULE the key's pkcs11: URI")
# A pkcs11: URI is no path: typed as one, CMake would make it absolute and split it at its semicolons.
foreach(name IN ITEMS SIGN_CERT SIGN_KEY)
  set(sign_type FILEPATH)
  if("${${name}}" MATCHES "^pkcs11:")
    set(sign_type STRING)
  endif()
  set(${name} "" CACHE ${sign_type} "${${name}_help}")
endforeach()
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server for the signature (optional)")

# The cache keeps every setting of an earlier configure of the same folder.
set(sign_cache_hint "a build folder keeps its settings: clear the other with -U<NAME> or -D<NAME>=, \
or configure with --fresh")
if(SIGN_PKCS12 AND (SIGN_CERT OR SIGN_KEY OR SIGN_PKCS11_MODULE))
  message(FATAL_ERROR "Signing: set SIGN_PKCS12, or SIGN_CERT and SIGN_KEY (with SIGN_PKCS11_MODULE for "
    "a token or HSM), not both; ${sign_cache_hint}")
endif()
if((SIGN_CERT OR SIGN_KEY OR SIGN_PKCS11_MODULE) AND NOT (SIGN_CERT AND SIGN_KEY))
  message(FATAL_ERROR "Signing: SIGN_CERT and SIGN_KEY go together (also with SIGN_PKCS11_MODULE)")
endif()
foreach(name IN ITEMS SIGN_CERT SIGN_KEY)
  # A PIN in a URI would show in the cache, the build's commands and their output; refused, it
  # leaves the cache too.
  if(${name} MATCHES "^pkcs11:.*[?&;]pin-value=")
    unset(${name} CACHE)
    message(FATAL_ERROR "Signing: ${name} carries a PIN (pin-value=), which would show in the cache "
      "and the build's commands; leave it out and put the PIN in SIGN_PASSWORD_FILE")
  endif()
  if(${name} MATCHES "^pkcs11:" AND NOT SIGN_PKCS11_MODULE)
    message(FATAL_ERROR "Signing: ${name} is a pkcs11: URI, which needs SIGN_PKCS11_MODULE, "
      "the PKCS#11 library of the token or HSM")
  endif()
endforeach()
if(SIGN_PKCS11_MODULE AND NOT SIGN_KEY MATCHES "^pkcs11:")
  message(FATAL_ERROR "Signing: with SIGN_PKCS11_MODULE, SIGN_KEY is the key's pkcs11: URI "
    "(for example pkcs11:token=...;object=...;type=private), not \"${SIGN_KEY}\"")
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
      -DEXE=$<TARGET_FILE:${target}> -DSUMMARY_FILE=${PAYLOAD_SUMMARY_FILE} -DSIGNED_FILE=${sign_signed_file}
      -P ${PROJECT_SOURCE_DIR}/cmake/sign_exe.cmake
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${sign_files} ${sign_signed_file})
endfunction()

# sign_escaped(VALUE OUT): VALUE as one item of a list, its semicolons (a pkcs11: URI's) escaped.
function(sign_escaped value out)
  string(REPLACE ";" "\\;" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(sign_arguments "")
set(sign_files "")
if(SIGN_PKCS12)
  set(sign_arguments -pkcs12 ${SIGN_PKCS12})
  set(sign_files ${SIGN_PKCS12})
  set(sign_with "SIGN_PKCS12 ${SIGN_PKCS12}")
elseif(SIGN_PKCS11_MODULE)
  sign_escaped("${SIGN_KEY}" key_item)
  set(sign_arguments -pkcs11module ${SIGN_PKCS11_MODULE} -key "${key_item}")
  set(sign_files ${SIGN_PKCS11_MODULE})
  if(SIGN_CERT MATCHES "^pkcs11:")
    sign_escaped("${SIGN_CERT}" cert_item)
    list(APPEND sign_arguments -pkcs11cert "${cert_item}")
    set(sign_cert_text "the token's certificate ${SIGN_CERT}")
  else()
    list(APPEND sign_arguments -certs ${SIGN_CERT})
    list(APPEND sign_files ${SIGN_CERT})
    set(sign_cert_text "the certificate ${SIGN_CERT}")
  endif()
  set(sign_with "the key ${SIGN_KEY} through SIGN_PKCS11_MODULE ${SIGN_PKCS11_MODULE}, ${sign_cert_text}")
elseif(SIGN_CERT)
  set(sign_arguments -certs ${SIGN_CERT} -key ${SIGN_KEY})
  set(sign_files ${SIGN_CERT} ${SIGN_KEY})
  set(sign_with "SIGN_CERT ${SIGN_CERT}")
endif()

if(NOT sign_arguments)
  string(APPEND RELEASE_SETTINGS_TEXT "Signed: no (set SIGN_PKCS12, or SIGN_CERT and SIGN_KEY, "
    "or SIGN_PKCS11_MODULE with them, to sign with Authenticode)\n")
  return()
endif()

if(SIGN_PASSWORD_FILE)
  list(APPEND sign_files ${SIGN_PASSWORD_FILE})
elseif(SIGN_PKCS11_MODULE)
  message(FATAL_ERROR "Signing: SIGN_PKCS11_MODULE needs SIGN_PASSWORD_FILE, the file that holds "
    "the token's PIN (the PIN is taken from nowhere else)")
endif()
foreach(file IN LISTS sign_files)
  if(NOT EXISTS ${file} OR IS_DIRECTORY ${file})
    message(FATAL_ERROR "Signing: ${file} does not exist")
  endif()
endforeach()
find_program(OSSLSIGNCODE osslsigncode)
if(NOT OSSLSIGNCODE)
  message(FATAL_ERROR "Signing needs osslsigncode (Debian's package; scripts/install-deps.sh installs it)")
endif()
if(SIGN_PKCS11_MODULE)
  # osslsigncode reaches the token through OpenSSL's pkcs11 engine, which it loads from OpenSSL's
  # engines folder unless named; named here, so that a missing one stops the configure.
  find_program(SIGN_OPENSSL openssl NO_CMAKE_FIND_ROOT_PATH)
  mark_as_advanced(SIGN_OPENSSL)
  set(engines_dir "")
  if(SIGN_OPENSSL)
    execute_process(COMMAND ${SIGN_OPENSSL} version -e OUTPUT_VARIABLE engines_dir ERROR_QUIET)
    string(REGEX REPLACE "^ENGINESDIR: \"([^\"]*)\".*$" "\\1" engines_dir "${engines_dir}")
  endif()
  find_file(SIGN_PKCS11_ENGINE NAMES pkcs11.so libpkcs11.so pkcs11.dll libpkcs11.dll
    PATHS ${engines_dir} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "OpenSSL's pkcs11 engine, through which osslsigncode signs")
  if(NOT SIGN_PKCS11_ENGINE OR NOT EXISTS "${SIGN_PKCS11_ENGINE}")
    message(FATAL_ERROR "Signing through SIGN_PKCS11_MODULE needs OpenSSL's pkcs11 engine (pkcs11.so; "
      "Debian's package libengine-pkcs11-openssl, which scripts/install-deps.sh installs), not found in "
      "OpenSSL's engines folder \"${engines_dir}\" (SIGN_PKCS11_ENGINE: \"${SIGN_PKCS11_ENGINE}\")")
  endif()
  list(PREPEND sign_arguments -pkcs11engine ${SIGN_PKCS11_ENGINE})
endif()
# osslsigncode reads the password or PIN from the file: it is never on a command line or in a log.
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
# The summary says yes once the signed exe is in place (cmake/sign_exe.cmake), and not before.
string(APPEND RELEASE_SETTINGS_TEXT
  "Signed: not yet (the build signs the exe after linking it, and then says so here)\n")
set(sign_signed_file ${PROJECT_BINARY_DIR}/package/signed.txt)
write_if_changed(${sign_signed_file} "Signed: yes, Authenticode SHA-256 with ${sign_with}; ${sign_time}")
