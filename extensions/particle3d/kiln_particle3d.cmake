# The engine's 3D particles: particle-universe scripts (lexer, parser, compiler and the translators of
# systems, techniques, materials and every component), the systems and techniques that emit, affect,
# observe and move pooled particles, and the renders that draw them as billboards, boxes, spheres,
# models, beams and ribbon trails.
velmora_library(kiln_particle3d
  SOURCES
    Particle3D.cpp
    PUShapeEmitters.cpp
    PUMeshSurfaceEmitter.cpp
    PUSlaveEmitter.cpp
    PUEmitterTranslator.cpp
    PUAffector.cpp
    PUAppearanceAffectors.cpp
    PUColliders.cpp
    PUForceAffectors.cpp
    PUMotionAffectors.cpp
    PUForceField.cpp
    PUObserver.cpp
    PUObservers.cpp
    PUEventHandler.cpp
    PUEventHandlers.cpp
    PUBehaviour.cpp
    PURandom.cpp
    PUMath.cpp
    PUParticle3D.cpp
    PUListener.cpp
    PUScriptDiagnostics.cpp
    PUScriptLexer.cpp
    PUScriptParser.cpp
    PUScriptCompiler.cpp
    PUScriptTranslator.cpp
    PUDynamicAttribute.cpp
    PUEmitter.cpp
    PUParticleSystem3D.cpp
    PUMaterial.cpp
    PUSystemTranslator.cpp
    PUTranslateManager.cpp
    PUDrawState.cpp
    PURender.cpp
    PUEntityRenders.cpp
    PUModelRender.cpp
    PUBillboardChain.cpp
    PUBeamRender.cpp
    PURibbonTrail.cpp
  DEPS kiln_3d kiln_2d kiln_renderer kiln_platform kiln_runtime kiln_math kiln_core tsl::robin_map fmt::fmt
  UPWARD_DEPS kiln_director)
