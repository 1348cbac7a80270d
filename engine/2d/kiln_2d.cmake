# The scene graph: nodes and scenes with their cameras, components, actions and the action manager,
# tween functions, sprite frames with their cache and sheet loader, polygon meshes, animations, sprites
# with their batches, progress timers, colour layers, clipping nodes, render textures, atlas nodes and atlas
# labels. Nodes take the director's scheduler, action manager and event dispatcher.
velmora_library(kiln_2d
  SOURCES
    Node.cpp
    NodeTransform.cpp
    NodePath.cpp
    ProtectedNode.cpp
    Camera.cpp
    Scene.cpp
    TransitionScene.h
    SceneSimulation.h
    Component.cpp
    ComponentContainer.cpp
    NameLookup.h
    Clonable.h
    TweenFunction.cpp
    Action.cpp
    ActionInterval.cpp
    ActionInstant.cpp
    ActionEase.cpp
    PropertyActions.cpp
    ActionManager.cpp
    PolygonInfo.cpp
    DrawNode.cpp
    ClippingNode.cpp
    RenderTexture.cpp
    SpriteFrame.cpp
    SpriteFrameCache.cpp
    SpriteSheetLoader.cpp
    Animation.cpp
    AnimationCache.cpp
    LabelAtlas.cpp
    TextureProtocol.h
    PlayableProtocol.h
    TextureFiles.cpp
    QuadPool.cpp
    Sprite.cpp
    SpriteGeometry.cpp
    SpriteBatchNode.cpp
    ProgressTimer.cpp
    LayerColor.cpp
    AtlasNode.cpp
    HsvShading.cpp
    TMXXMLParser.cpp
    Light.cpp
    ParticleSystem.cpp
    ParticleSystemQuad.cpp
    ParticleBatchNode.cpp
    FastTMXLayer.cpp
    FastTMXTiledMap.cpp
  DEPS kiln_renderer kiln_platform kiln_events kiln_runtime kiln_math kiln_core platform_filesystem
    tsl::robin_map
    PkgConfig::XXHASH velmora_uthash
  UPWARD_DEPS kiln_director)
