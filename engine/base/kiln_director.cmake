# The director and the frame loop, the event dispatcher, the debug console and the statistics glyph
# texture. It runs the scenes, the renderer, audio and the view.
velmora_library(kiln_director
  SOURCES
    Director.cpp
    EventDispatcher.cpp
    Console.cpp
    StatsGlyphImage.cpp
    StatsTexture.cpp
  DEPS kiln_audio kiln_view kiln_text kiln_2d kiln_renderer kiln_backend kiln_events kiln_image kiln_runtime
    kiln_pixelformat kiln_platform kiln_core kiln_math tsl::robin_map)
