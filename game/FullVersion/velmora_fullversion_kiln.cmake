# The full game's application-scope objects, over the scene context.
velmora_library(velmora_fullversion_kiln
  SOURCES ApplicationContext.cpp
  DEPS velmora_scene_context velmora_application_state velmora_fullversion velmora_model velmora_ads)
