velmora_library(kiln_runtime
  SOURCES
    Ref.cpp
    RefPtr.h
    Vector.h
    Map.h
    AutoreleasePool.cpp
    ObjectArray.cpp
    Scheduler.cpp
    AsyncTaskPool.cpp
    STimer.cpp
    Configuration.cpp
    Color.cpp
    Base64.cpp
    BaseUtils.cpp
    ObjectFactory.cpp
    GeometryStrings.cpp
  DEPS kiln_core kiln_math platform_metal tsl::robin_map Threads::Threads)
