# The game's texts: localization tables, languages and fonts, the text context, formatters and alerts.
velmora_library(velmora_text
  SOURCES AlertComposer.cpp Languages.cpp Localization.cpp TextContext.cpp TextLookup.cpp
  DEPS velmora_base velmora_model velmora_settings_context qeth_text qeth_utils qeth_system kiln_core kiln_platform
       velmora_rapidjson ICU::uc)
# The JSON reader's parse stack does arithmetic on its null pointer before its first allocation, which
# clang's pointer-overflow check rejects; only the two sources that parse JSON are built without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Localization.cpp ${CMAKE_CURRENT_LIST_DIR}/TextLookup.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
