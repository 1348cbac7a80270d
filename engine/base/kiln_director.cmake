# The director and the frame loop, events and their dispatch, touches, text input, the debug console and
# the statistics glyph texture, with the least of the scene graph, renderer, audio and view that the
# frame loop drives. Those folders' own layers take their files over as they land.
velmora_library(kiln_director
  SOURCES
    Director.cpp
    Touch.cpp
    EventListener.cpp
    EventDispatcher.cpp
    IMEDispatcher.cpp
    Console.cpp
    StatsGlyphImage.cpp
    StatsTexture.cpp
    ../2d/Node.cpp
    ../2d/Camera.cpp
    ../2d/Scene.cpp
    ../2d/LabelAtlas.cpp
    ../renderer/Renderer.cpp
    ../renderer/TextureCache.cpp
    ../platform/GLView.cpp
  DEPS kiln_audio kiln_image kiln_runtime kiln_pixelformat kiln_platform kiln_core kiln_math tsl::robin_map)
