# The release's settings, one folder per release: PAYLOAD_DIR may hold package.ini, with
# "key = value" lines (blank lines and lines starting with # or ; are skipped), and its own copies of
# the project's scripts (payload/*.bat). Every setting is optional; each default is the project's own.
#
# Sets, for the rest of the build:
#   PACKAGE_CAPTION, PACKAGE_VERSION (a.b.c.d), PACKAGE_WEB_HOST, PACKAGE_WEB_PAGE_URL,
#   PACKAGE_NOTES_FILE, PACKAGE_SIGNATURE_NAME and PACKAGE_SIGNATURE_URL (the program's name and URL
#   in the signature, shown by the administrator prompt and the signature's details),
#   PACKAGE_FILE_<script name> (the script the payload embeds), PACKAGE_SIGN_<setting> and
#   PACKAGE_SIGNING_TIME when package.ini sets them (cmake/package_signing.cmake),
#   package_script_files.h (the files the import script hands to its tools, as a table for the trust
#   check), beside package_settings.h,
#   PACKAGE_SETTINGS_INCLUDE_DIR (holds the generated package_settings.h, which the interface library
#   package_settings brings to C++ and resource scripts alike) and
#   RELEASE_SETTINGS_TEXT (the payload summary's account of the settings and where each came from).
# A bad setting or script stops the configure with the file and the line.

include(${CMAKE_CURRENT_LIST_DIR}/text_lines.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package_files.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package_scripts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package_script_files.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package_signing.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)

set(ADDONS_WEB_HOST "" CACHE STRING
  "Host of the package's add-ons web page; overrides package.ini's web_host (empty: package.ini's, else example.org)")

set(PACKAGE_CAPTION "ZARNIK ROSTER 2023-2024  - 0.9.8b (22.05.2024)")
set(PACKAGE_VERSION 1.0.0.73)
set(PACKAGE_WEB_HOST example.org)
set(PACKAGE_NOTES_FILE ${PROJECT_SOURCE_DIR}/info/oaddonech.rtf)
set(PACKAGE_SIGNATURE_NAME ${PROJECT_NAME})
# Empty: the add-ons page, once its host is known.
set(PACKAGE_SIGNATURE_URL "")
# The page's path is the package's own; only its host changes between releases.
set(package_web_page_path /ZarnikAddons)
set(package_keys caption version web_host notes signature_name signature_url ${package_signing_keys})
foreach(key IN LISTS package_keys)
  set(package_source_${key} default)
endforeach()

# The control characters, which no caption may hold (a line's own LF never reaches it).
set(package_control_chars "")
foreach(code RANGE 1 31)
  string(ASCII ${code} char)
  string(APPEND package_control_chars "${char}")
endforeach()
string(ASCII 127 char)
string(APPEND package_control_chars "${char}")

# package_setting(KEY VALUE WHERE): checks one line's setting and takes it. WHERE is "file:line".
function(package_setting key value where)
  if(NOT DEFINED package_source_${key})
    list(JOIN package_keys ", " keys)
    message(FATAL_ERROR "${where}: unknown key \"${key}\"; the keys are ${keys}")
  endif()
  if(NOT package_source_${key} STREQUAL "default")
    message(FATAL_ERROR "${where}: ${key} is set twice (first at ${package_source_${key}})")
  endif()
  if(key IN_LIST package_signing_keys)
    package_signing_setting(${key} "${value}" "${where}" "${package_dir}")
    string(TOUPPER "PACKAGE_${key}" variable)
    set(${variable} "${${variable}}" PARENT_SCOPE)
  elseif(key STREQUAL "caption" OR key STREQUAL "signature_name")
    if(value STREQUAL "")
      message(FATAL_ERROR "${where}: the ${key} is empty")
    elseif(value MATCHES "[${package_control_chars}]")
      message(FATAL_ERROR "${where}: the ${key} holds a control character")
    endif()
    string(TOUPPER "PACKAGE_${key}" variable)
    set(${variable} "${value}" PARENT_SCOPE)
  elseif(key STREQUAL "signature_url")
    if(NOT value MATCHES "^https?://[^ \t\"]+$")
      message(FATAL_ERROR "${where}: signature_url \"${value}\" is not an http:// or https:// URL")
    endif()
    set(PACKAGE_SIGNATURE_URL "${value}" PARENT_SCOPE)
  elseif(key STREQUAL "version")
    if(NOT value MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
      message(FATAL_ERROR "${where}: version \"${value}\" is not four numbers a.b.c.d")
    endif()
    string(REPLACE "." ";" numbers "${value}")
    set(normalised "")
    foreach(number IN LISTS numbers)
      # Without leading zeros (a regex replace would strip them again after each match).
      string(REGEX MATCH "[1-9][0-9]*" number "${number}")
      if(number STREQUAL "")
        set(number 0)
      endif()
      string(LENGTH "${number}" digits)
      if(digits GREATER 5 OR number GREATER 65535)
        message(FATAL_ERROR "${where}: version \"${value}\": ${number} is above 65535")
      endif()
      list(APPEND normalised ${number})
    endforeach()
    string(REPLACE ";" "." normalised "${normalised}")
    set(PACKAGE_VERSION ${normalised} PARENT_SCOPE)
  elseif(key STREQUAL "web_host")
    package_check_web_host("${value}" "${where}")
    set(PACKAGE_WEB_HOST "${value}" PARENT_SCOPE)
  elseif(key STREQUAL "notes")
    set(notes_file "${package_dir}/${value}")
    if(value STREQUAL "" OR NOT EXISTS "${notes_file}" OR IS_DIRECTORY "${notes_file}")
      message(FATAL_ERROR "${where}: the notes file \"${value}\" is missing (looked for ${notes_file})")
    endif()
    # Hex: CMake's text reading ends at a line.
    file(READ "${notes_file}" head LIMIT 5 HEX)
    if(NOT head STREQUAL "7b5c727466")
      message(FATAL_ERROR "${where}: the notes file ${notes_file} does not start with {\\rtf")
    endif()
    if(notes_file MATCHES "\"")
      message(FATAL_ERROR "${where}: the notes file's path holds a quote, which a resource script cannot carry")
    endif()
    set(PACKAGE_NOTES_FILE "${notes_file}" PARENT_SCOPE)
  endif()
  set(package_source_${key} "${where}" PARENT_SCOPE)
endfunction()

# The host goes into a URL and a C string: letters, digits, dots and hyphens, and an optional port.
function(package_check_web_host host where)
  if(NOT host MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?$")
    message(FATAL_ERROR "${where}: web_host \"${host}\" is not a host name "
      "(letters, digits, dots and hyphens, then an optional :port; the page's path is fixed)")
  endif()
endfunction()

# package_read_ini(FILE): every line of FILE through package_setting. Read by hand, not as a CMake
# list, so that a semicolon or a bracket in a caption stays as it is.
function(package_read_ini ini)
  file(READ "${ini}" text)
  string(ASCII 239 187 191 bom)
  string(REGEX REPLACE "^${bom}" "" text "${text}")
  set(line_number 0)
  while(NOT text STREQUAL "")
    text_take_line(text line line_number)
    string(REGEX REPLACE "\r$" "" line "${line}")
    if(line MATCHES "^[ \t]*([#;].*)?$")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*(.*)$")
      message(FATAL_ERROR "${ini}:${line_number}: expected \"key = value\", got \"${line}\"")
    endif()
    set(key ${CMAKE_MATCH_1})
    string(REGEX REPLACE "[ \t]+$" "" value "${CMAKE_MATCH_2}")
    package_setting(${key} "${value}" "${ini}:${line_number}")
  endwhile()
  foreach(key IN LISTS package_keys)
    set(package_source_${key} "${package_source_${key}}" PARENT_SCOPE)
  endforeach()
  foreach(name PACKAGE_CAPTION PACKAGE_VERSION PACKAGE_WEB_HOST PACKAGE_NOTES_FILE PACKAGE_SIGNATURE_NAME
      PACKAGE_SIGNATURE_URL)
    set(${name} "${${name}}" PARENT_SCOPE)
  endforeach()
  foreach(key IN LISTS package_signing_keys)
    string(TOUPPER "PACKAGE_${key}" name)
    if(DEFINED ${name})
      set(${name} "${${name}}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

if(PAYLOAD_DIR)
  get_filename_component(package_dir "${PAYLOAD_DIR}" ABSOLUTE)
  package_file_in(${package_dir} package.ini package_ini)
  if(package_ini)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${package_ini})
    package_read_ini(${package_ini})
  endif()
endif()
if(ADDONS_WEB_HOST)
  package_check_web_host("${ADDONS_WEB_HOST}" "ADDONS_WEB_HOST")
  set(PACKAGE_WEB_HOST "${ADDONS_WEB_HOST}")
  set(package_source_web_host "ADDONS_WEB_HOST")
endif()
set(PACKAGE_WEB_PAGE_URL "https://${PACKAGE_WEB_HOST}${package_web_page_path}")
set(package_signature_url_text "${PACKAGE_SIGNATURE_URL}")
if(PACKAGE_SIGNATURE_URL STREQUAL "")
  set(PACKAGE_SIGNATURE_URL "${PACKAGE_WEB_PAGE_URL}")
  set(package_signature_url_text "the add-ons page ${PACKAGE_WEB_PAGE_URL}")
endif()
string(REPLACE "." "," package_version_numbers ${PACKAGE_VERSION})

# The scripts: the package folder's copy of each of the project's, checked and with CRLF line ends.
set(package_scripts_text "")
file(GLOB project_scripts RELATIVE ${PROJECT_SOURCE_DIR}/payload ${PROJECT_SOURCE_DIR}/payload/*.bat)
foreach(script IN LISTS project_scripts)
  set(PACKAGE_FILE_${script} ${PROJECT_SOURCE_DIR}/payload/${script})
  set(script_source default)
  set(script_file "")
  set(script_shown ${PACKAGE_FILE_${script}})
  if(PAYLOAD_DIR)
    package_file_in(${package_dir} ${script} script_file)
  endif()
  if(script_file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script_file})
    package_script_for_cmd(${script_file} ${PROJECT_BINARY_DIR}/package/${script} PACKAGE_FILE_${script}
      script_source)
    package_found_as(${script_file} ${script} found_as)
    string(APPEND script_source "${found_as}")
    # The release's own file, which the package maker edits, rather than the build's converted copy.
    set(script_shown ${script_file})
  else()
    set(script_file ${PACKAGE_FILE_${script}})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script_file})
  endif()
  if(script STREQUAL "BHimport23.bat")
    package_script_files(${script_file} script_files)
  endif()
  string(APPEND package_scripts_text "  ${script} = ${script_shown}  [${script_source}]\n")
endforeach()

# A C string literal of a text: backslashes and quotes escaped; UTF-8 stays, the compiler reads it.
function(package_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
package_c_string(caption_literal "${PACKAGE_CAPTION}")
package_c_string(url_literal "${PACKAGE_WEB_PAGE_URL}")
package_c_string(notes_literal "${PACKAGE_NOTES_FILE}")

set(PACKAGE_SETTINGS_INCLUDE_DIR ${PROJECT_BINARY_DIR}/package)
add_library(package_settings INTERFACE)
target_include_directories(package_settings INTERFACE ${PACKAGE_SETTINGS_INCLUDE_DIR})
configure_file(${PROJECT_SOURCE_DIR}/app/app.manifest.in ${PACKAGE_SETTINGS_INCLUDE_DIR}/app.manifest @ONLY)
write_if_changed(${PACKAGE_SETTINGS_INCLUDE_DIR}/package_settings.h "// Generated by cmake/package_settings.cmake from the release's settings; edit package.ini instead.
#pragma once
// The main window's caption and the add-ons web page (C++).
#define PACKAGE_CAPTION L${caption_literal}
#define PACKAGE_WEB_PAGE_URL L${url_literal}
#define PACKAGE_VERSION_WIDE L\"${PACKAGE_VERSION}\"
// The version resource, the manifest and the notes (resource scripts).
#define PACKAGE_VERSION_NUMBERS ${package_version_numbers}
#define PACKAGE_VERSION_TEXT \"${PACKAGE_VERSION}\\0\"
#define PACKAGE_MANIFEST_FILE \"${PACKAGE_SETTINGS_INCLUDE_DIR}/app.manifest\"
#define PACKAGE_NOTES_FILE ${notes_literal}
")

set(script_files_text "")
foreach(path IN LISTS script_files)
  package_c_string(path_literal "${path}")
  string(APPEND script_files_text "    L${path_literal},\n")
endforeach()
list(LENGTH script_files script_file_count)
write_if_changed(${PACKAGE_SETTINGS_INCLUDE_DIR}/package_script_files.h "// Generated by cmake/package_settings.cmake from the release's BHimport23.bat.
#pragma once
#include <array>
// The files that the import script hands to its tools, relative to the game folder.
inline constexpr std::array<const wchar_t *, ${script_file_count}> kPackageScriptFiles = {
${script_files_text}};
")

set(settings_from "no package.ini")
if(package_ini)
  set(settings_from "${package_ini}")
endif()
set(RELEASE_SETTINGS_TEXT "Settings (${settings_from}):
  caption = ${PACKAGE_CAPTION}  [${package_source_caption}]
  version = ${PACKAGE_VERSION}  [${package_source_version}]
  web_host = ${PACKAGE_WEB_HOST}  [${package_source_web_host}], the page ${PACKAGE_WEB_PAGE_URL}
  notes = ${PACKAGE_NOTES_FILE}  [${package_source_notes}]
  signature_name = ${PACKAGE_SIGNATURE_NAME}  [${package_source_signature_name}]
  signature_url = ${package_signature_url_text}  [${package_source_signature_url}]
${package_scripts_text}")
