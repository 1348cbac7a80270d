velmora_library(kiln_core
  SOURCES
    Data.cpp
    StringUtils.cpp
    Value.cpp
    Log.cpp
    SaturatingCast.h
    Prefetch.h
    BlockPool.h
    HotHeap.cpp
    LineHeap.h
    ../platform/ConvertUTF.cpp
  DEPS tsl::robin_map fmt::fmt)
