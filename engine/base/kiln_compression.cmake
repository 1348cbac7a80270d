velmora_library(kiln_compression SOURCES ZipUtils.cpp DEPS ZLIB::ZLIB)
