# Shared by both mingw-w64 toolchains; the caller sets MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
# posix thread model: GoogleTest needs std::mutex, which the win32 model of GCC 12 lacks.
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static runtime: the exe must need no DLL that a clean Windows lacks.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Reproducible executables: the same sources and payload give the same bytes in any build folder.
# ld stamps the PE header with SOURCE_DATE_EPOCH from its environment, else with the link time.
# The link step gets the value set when configuring, or 0: no stamp, which an exe without bound
# imports never needs.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(pe_timestamp $ENV{SOURCE_DATE_EPOCH})
else()
  set(pe_timestamp 0)
endif()
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${pe_timestamp})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_C_LINKER_LAUNCHER})
# No source or build folder names in the objects; the later map wins for a build folder inside the
# source folder. Set, not appended: CMake reads this file more than once.
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_INIT
    "\"-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=\" \"-ffile-prefix-map=${CMAKE_BINARY_DIR}/=\"")
endforeach()
# windres writes no time into resources, and Debian's ar makes deterministic archives by default.

# A release exe is built for size: its work is waiting for the disk and the user, and it carries no
# symbol table, no debug information of the static runtime and no data that nothing uses. Its
# functions share their object's code section: the assembler pads each COFF section to 16 bytes
# (x86_64) or 4 (i686), which costs more than the few functions an object holds and nothing calls.
# Nothing asks a type at run time (no dynamic_cast or typeid), so no class carries its name and type
# record for it: 8 KB. Exceptions keep theirs. Under C++20 each object instantiates std::wstring's
# members itself (the runtime declares them extern up to C++17 only); GCC's local copies of them, with
# parameters split (ipa-sra) or as one body for each constructor and destructor per object (declone),
# are no COMDAT the linker can fold: without both, 24 KB (x86_64) and 16 KB (i686) less. Functions
# declared inline (the runtime's, mostly) are copied into their callers only when small
# (-finline-limit): 1.1 to 1.4 KB of code less; the hash rounds' code is the same. Cached here, as
# CMake would append its -O3 to an initial value.
set(size_flags "-Os -DNDEBUG -fdata-sections -fno-ipa-sra -finline-limit=10")
set(CMAKE_C_FLAGS_RELEASE "${size_flags}" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "${size_flags} -fno-declone-ctor-dtor -fno-rtti" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s -Wl,--gc-sections")
