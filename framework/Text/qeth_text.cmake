velmora_library(qeth_text SOURCES Format.cpp Plural.cpp Printf.cpp ShortNumber.cpp Strings.cpp)
