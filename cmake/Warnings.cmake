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

  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The engine takes the dynamic type of an object on purpose (typeid(*c)); clang warns of it.
    target_compile_options(${target} PRIVATE -Wno-potentially-evaluated-expression)
  endif()

  if(GAME_SANITIZE)
    # -O1: the sanitized tests run several times faster than unoptimised, and reports stay readable.
    target_compile_options(${target} PRIVATE
      -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang 14 cannot combine -fsanitize=function with the coroutines of the engine's routines.
      target_compile_options(${target} PRIVATE -fno-sanitize=function)
    endif()
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # Bounds-checked operator[], front(), back() etc. in the standard library containers.
    target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
  endif()
endfunction()
