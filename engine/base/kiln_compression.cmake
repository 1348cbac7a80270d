velmora_library(kiln_compression SOURCES ZipUtils.cpp DEPS kiln_core ZLIB::ZLIB)
