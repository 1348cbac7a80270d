# The JSON parser's stack adds to a null pointer on its first push, which the pointer-overflow check of
# the undefined-behaviour sanitizer reports; the check stays off where this target parses JSON.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/UiDocumentFuzz.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
velmora_fuzz_target(ui_document SOURCES UiDocumentFuzz.cpp DEPS kiln_studio kiln_director)
