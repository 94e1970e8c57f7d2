# The installer (and the benchmark's floors, built like it) link GCC's runtime of the win32 thread
# model, which calls Windows directly: the posix model's, which the tests need (GoogleTest uses
# std::mutex), brings a pthread emulation of about 30 KB. A -L of the link comes before the
# compiler's own folders, so its libstdc++, libgcc and libgcc_eh are taken from there.
execute_process(COMMAND ${MINGW_TRIPLE}-g++-win32 -print-file-name=libstdc++.a
  OUTPUT_VARIABLE win32_threads_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT IS_ABSOLUTE "${win32_threads_libstdcxx}")
  message(FATAL_ERROR "${MINGW_TRIPLE}-g++-win32 not found: run scripts/install-deps.sh")
endif()
cmake_path(GET win32_threads_libstdcxx PARENT_PATH WIN32_THREADS_RUNTIME_DIR)

function(link_win32_threads_runtime target)
  target_link_directories(${target} PRIVATE ${WIN32_THREADS_RUNTIME_DIR})
endfunction()
