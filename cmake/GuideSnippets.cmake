# Makes one C++ source of the code blocks of a Markdown guide, so that every
# block the guide shows is compiled with the tests:
#   cmake -DIN=docs/GUIDE.md -DOUT=guide_snippets.cpp [-DNS=guide_snippets] -P GuideSnippets.cmake
# Each ```cpp block holds #include lines and declarations at namespace scope.
# The includes go to the top of the source; the rest goes into a namespace of
# its own (NS, guide_snippets unless given), behind a #line that names the guide's line, so that a compiler
# error points into the guide. Only string operations: a block's semicolons
# must not become list separators.
cmake_minimum_required(VERSION 3.20)
if(NOT NS)
  set(NS guide_snippets)
endif()
file(READ "${IN}" text)
set(fence "```cpp\n")
set(includes "")
set(bodies "")
set(rest "${text}")
set(consumed 0)  # characters of the guide before rest
set(blocks 0)
while(TRUE)
  string(FIND "${rest}" "${fence}" open)
  if(open EQUAL -1)
    break()
  endif()
  string(LENGTH "${fence}" fence_len)
  math(EXPR start "${open} + ${fence_len}")
  string(SUBSTRING "${rest}" ${start} -1 after)
  string(FIND "${after}" "\n```" close)
  if(close EQUAL -1)
    message(FATAL_ERROR "${IN}: a ```cpp block is not closed")
  endif()
  string(SUBSTRING "${after}" 0 ${close} block)
  # The guide's line of the block's first line: the newlines before it, plus one.
  math(EXPR upto "${consumed} + ${start}")
  string(SUBSTRING "${text}" 0 ${upto} before)
  string(REGEX REPLACE "[^\n]" "" newlines "${before}")
  string(LENGTH "${newlines}" line)
  math(EXPR line "${line} + 1")
  string(REGEX MATCHALL "#include[^\n]*" found "${block}")
  foreach(inc IN LISTS found)
    string(APPEND includes "${inc}\n")
  endforeach()
  # Includes left as empty lines: the block keeps its line numbers.
  string(REGEX REPLACE "#include[^\n]*" "" body "${block}")
  string(APPEND bodies "#line ${line} \"${IN}\"\n${body}\n")
  math(EXPR blocks "${blocks} + 1")
  math(EXPR skip "${start} + ${close} + 4")
  string(SUBSTRING "${rest}" ${skip} -1 rest)
  math(EXPR consumed "${consumed} + ${skip}")
endwhile()
if(blocks EQUAL 0)
  message(FATAL_ERROR "${IN}: no ```cpp block")
endif()
set(out "// Made from ${IN} by cmake/GuideSnippets.cmake: its ${blocks} code blocks.\n")
string(APPEND out "${includes}\nnamespace ${NS} {\n${bodies}}  // namespace ${NS}\n")
file(WRITE "${OUT}" "${out}")
