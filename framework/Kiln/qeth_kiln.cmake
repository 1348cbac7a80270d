# The framework's engine-bound half: timers on the engine scheduler, components and their passes, layouts,
# node utilities, sprite atlases and tile sprites, and the sound and music players over the engine's audio.
velmora_library(qeth_kiln
  SOURCES
    AudioEngineSoundPlayer.cpp
    PlainAudioEngineMusic.cpp
    Scheduler.cpp
    Component.cpp
    AnimationComponent.cpp
    NodeUtils.cpp
    BoxLayout.cpp
    Selectable.cpp
    KeyboardHandler.cpp
    TileSprite.cpp
    SpriteAtlas.cpp
  DEPS qeth_sound qeth_scheduler qeth_text velmora_base kiln_2d kiln_renderer kiln_ui kiln_audio kiln_director kiln_runtime)
# The test build logs a name looked up under a node that has no descendant of that name (NodeUtils.cpp).
if(VELMORA_TESTS)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/NodeUtils.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               QETH_KILN_REPORT_MISSING_NODES)
endif()
