# Reading a text file line by line by hand, not as a CMake list, so that a semicolon or a bracket in
# a line stays as it is.
include_guard(GLOBAL)

# text_take_line(TEXT LINE NUMBER): moves the first line of the variable TEXT, without its "\n", into
# the variable LINE, and counts it in the variable NUMBER.
macro(text_take_line text_var line_var number_var)
  math(EXPR ${number_var} "${${number_var}} + 1")
  string(FIND "${${text_var}}" "\n" _text_line_end)
  if(_text_line_end EQUAL -1)
    set(${line_var} "${${text_var}}")
    set(${text_var} "")
  else()
    string(SUBSTRING "${${text_var}}" 0 ${_text_line_end} ${line_var})
    math(EXPR _text_line_end "${_text_line_end} + 1")
    string(SUBSTRING "${${text_var}}" ${_text_line_end} -1 ${text_var})
  endif()
endmacro()
