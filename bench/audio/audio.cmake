velmora_bench(bench_audio SOURCES AudioBench.cpp
  DEPS kiln_audio kiln_director PkgConfig::SNDFILE PkgConfig::MPG123 PkgConfig::VORBISFILE)
