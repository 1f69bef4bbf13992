# Warning, -Werror and sanitizer settings shared by every target of the project.
# Call game_target_options(<target>) once for each library, executable, test and benchmark.

function(game_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)

  if(GAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12's flow-based warnings misfire inside the standard library at -O2 (std::string,
      # std::optional, std::variant); keep them visible but do not fail the build on them.
      target_compile_options(${target} PRIVATE
        -Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=array-bounds
        -Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=free-nonheap-object)
    endif()
  endif()

  if(GAME_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # Bounds-checked operator[], front(), back() etc. in the standard library containers.
    target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
  endif()
endfunction()
