# Flags shared by every target of the project (third-party code is not compiled here).
add_library(velmora_flags INTERFACE)
# Besides -Wall -Wextra, the warnings that find real faults in this code at little cost (CONTRIBUTING.md
# says which were left out and why). Every target of the build has them: libraries, tests, benchmarks,
# fuzz targets and programs alike.
target_compile_options(velmora_flags INTERFACE -Wall -Wextra -Woverloaded-virtual -Wnon-virtual-dtor
                                               -Wsuggest-override -Wimplicit-fallthrough -Wshadow
                                               -ffp-contract=off)
if(VELMORA_WERROR)
  target_compile_options(velmora_flags INTERFACE -Werror)
endif()
if(VELMORA_SANITIZE)
  set(velmora_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                         -fno-omit-frame-pointer)
  target_compile_options(velmora_flags INTERFACE ${velmora_sanitizers})
  target_link_options(velmora_flags INTERFACE ${velmora_sanitizers})
  # Each test program links most of the game: fixed addresses spare the sanitizers' data its run-time
  # relocations and compressed debug sections keep the lines, at four tenths less disk per program.
  target_link_options(velmora_flags INTERFACE -no-pie -Wl,--compress-debug-sections=zlib)
endif()
if(VELMORA_FUZZ)
  # The ignore list leaves one check out of one library function (see the file). The older spelling of the
  # flag is the one whose file ccache hashes, so an edit of the list rebuilds.
  set(velmora_fuzz_ignore_list ${CMAKE_SOURCE_DIR}/fuzz/support/SanitizerIgnoreList.txt)
  target_compile_options(velmora_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-sanitize-recover=undefined
                                                 -fsanitize-blacklist=${velmora_fuzz_ignore_list})
  target_link_options(velmora_flags INTERFACE -fsanitize=address,undefined)
endif()

find_program(VELMORA_CCACHE ccache)
if(VELMORA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VELMORA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELMORA_CCACHE})
endif()
