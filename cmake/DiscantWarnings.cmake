# One moderate warning set, kept clean, for every target of our own.
function(discant_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wpedantic)
  if(DISCANT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
