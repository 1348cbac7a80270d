# The scene graph: nodes, scenes and their cameras, sprites and atlas labels. Nodes take the director's
# scheduler and event dispatcher.
velmora_library(kiln_2d
  SOURCES
    Node.cpp
    Camera.cpp
    Scene.cpp
    LabelAtlas.cpp
    Sprite.cpp
  DEPS kiln_renderer kiln_events kiln_runtime kiln_math kiln_core
  UPWARD_DEPS kiln_director)
