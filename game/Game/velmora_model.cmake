# The game model of one play-through: game/Game/ and the shared enumerations directly in game/.
file(GLOB velmora_model_shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../*.cpp)
# The balance binding, the layout vocabulary and the scene context beside them sit above the engine-bound
# framework: their own fragments build them.
list(FILTER velmora_model_shared EXCLUDE REGEX "/(BalanceContext|KilnContext|SceneContext|RootWidget)\\.cpp$")
file(GLOB_RECURSE velmora_model_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The character portrait beside them sits on the UI toolkit: velmora_character builds it.
list(FILTER velmora_model_shared EXCLUDE REGEX "/Character(Atlas|Component)\\.cpp$")
if(velmora_model_shared OR velmora_model_sources)
  velmora_library(velmora_model
    SOURCES ${velmora_model_shared} ${velmora_model_sources}
    DEPS velmora_base velmora_storage velmora_utils qeth_utils kiln_core velmora_settings velmora_remote
      velmora_ads velmora_insurance velmora_tutorialv3 velmora_triggertutorial velmora_application platform_foundation)
endif()
