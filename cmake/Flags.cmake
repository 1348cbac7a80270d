# Flags shared by every target of the project (third-party code is not compiled here).
add_library(velmora_flags INTERFACE)
# Besides -Wall -Wextra, the warnings that find real faults in this code at little cost (CONTRIBUTING.md
# says which were left out and why). Every target of the build has them: libraries, tests, benchmarks,
# fuzz targets and programs alike.
target_compile_options(velmora_flags INTERFACE -Wall -Wextra -Woverloaded-virtual -Wnon-virtual-dtor
                                               -Wsuggest-override -Wimplicit-fallthrough -Wshadow
                                               -ffp-contract=off)
# RapidJSON's member iterators compare through templates that C++20 also reverses, which clang reports at
# every comparison of two of them.
target_compile_options(velmora_flags INTERFACE $<$<CXX_COMPILER_ID:Clang>:-Wno-ambiguous-reversed-operator>)
if(VELMORA_WERROR)
  target_compile_options(velmora_flags INTERFACE -Werror)
endif()
# clang's ignore list leaves one check out of one library function (see the file); g++ has no such list. The
# older spelling of the flag is the one whose file ccache hashes, so an edit of the list rebuilds. The path is
# relative to the build folder, where the compiler runs, so the cache serves a clone in another folder.
file(RELATIVE_PATH velmora_ignore_list_path ${CMAKE_BINARY_DIR}
     ${CMAKE_SOURCE_DIR}/fuzz/support/SanitizerIgnoreList.txt)
set(velmora_ignore_list
    "$<$<CXX_COMPILER_ID:Clang>:-fsanitize-blacklist=${velmora_ignore_list_path}>")
if(VELMORA_SANITIZE)
  set(velmora_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  # The code under test is instrumented; the tests' and benchmarks' own units, mostly assertions, are not
  # (a target with VELMORA_HARNESS_UNINSTRUMENTED set: velmora_tests and velmora_bench set it, except for
  # the tests of a header-only layer, whose code is compiled only in its tests' units). Every program links
  # the sanitizers' run-time, so the instrumented code reports alike in all of them.
  set(velmora_instrumented "$<NOT:$<BOOL:$<TARGET_PROPERTY:VELMORA_HARNESS_UNINSTRUMENTED>>>")
  target_compile_options(velmora_flags INTERFACE "$<${velmora_instrumented}:${velmora_sanitizers}>"
                                                 "$<${velmora_instrumented}:${velmora_ignore_list}>"
                                                 -fno-omit-frame-pointer)
  target_link_options(velmora_flags INTERFACE ${velmora_sanitizers} -fno-omit-frame-pointer)
  # Each test program links most of the game: fixed addresses spare the sanitizers' data its run-time
  # relocations and compressed debug sections keep the lines, at four tenths less disk per program.
  target_link_options(velmora_flags INTERFACE -no-pie -Wl,--compress-debug-sections=zlib)
endif()
if(VELMORA_FUZZ)
  target_compile_options(velmora_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-sanitize-recover=undefined ${velmora_ignore_list})
  target_link_options(velmora_flags INTERFACE -fsanitize=address,undefined)
endif()

# mold links the test programs, each of which holds most of the game, in a fraction of the time of ld.
find_program(VELMORA_MOLD mold)
if(VELMORA_MOLD)
  target_link_options(velmora_flags INTERFACE -fuse-ld=mold)
endif()

find_program(VELMORA_CCACHE ccache)
if(VELMORA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VELMORA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELMORA_CCACHE})
endif()
