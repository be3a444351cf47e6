# One moderate warning set, kept clean, for every target of our own.
function(discant_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wpedantic)
  # GCC 12 reports false overlaps in inlined std::string concatenation at -O2 and above.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(DISCANT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
