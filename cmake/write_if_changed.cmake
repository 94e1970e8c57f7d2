# write_if_changed(FILE TEXT): writes FILE only when its text changes, so that a re-configure alone
# rebuilds nothing that depends on it.
function(write_if_changed file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
