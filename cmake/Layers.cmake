# The layer table, read by the layer check (cmake/LayerCheck.cmake, the ctest test "layer_check").
#
#   velmora_layer(<layer> TARGETS <target or prefix*>... [ON <layer>...])
#
# A target may include headers of its own layer and of every layer its layer sits on, directly or
# through others, and may link targets of those layers; nothing else. Every library must be in a layer.
# A header belongs to the target that lists it or the source of the same name in its SOURCES; failing
# that, to the one target declared in its folder, or to the folder's owner named below.
#
# A library may name its layer in its own fragment instead, velmora_library(<name> LAYER <layer> ...), and
# then has no name in a row here (game/PauseDialog and game/InfoScene, in game_shell, do).

# Platform stand-ins include nothing of the engine or the game.
velmora_layer(platform TARGETS platform_*)

# The shared core, then the game's two columns: the engine-free framework and the game model.
velmora_layer(kiln_core TARGETS kiln_core)
velmora_layer(velmora_base TARGETS velmora_base ON kiln_core)
velmora_layer(framework TARGETS qeth_system qeth_text qeth_utils qeth_scheduler qeth_sound qeth_statistics
  qeth_billing qeth_billing_ios
  ON velmora_base platform)

# The engine, from the bottom.
velmora_layer(kiln_math TARGETS kiln_math ON kiln_core)
velmora_layer(kiln_runtime TARGETS kiln_runtime kiln_compression kiln_events ON kiln_math platform)
velmora_layer(kiln_platform TARGETS kiln_platform kiln_image kiln_pixelformat kiln_device ON kiln_runtime)
velmora_layer(kiln_renderer TARGETS kiln_backend kiln_backend_metal kiln_renderer ON kiln_platform)
velmora_layer(kiln_2d TARGETS kiln_2d ON kiln_renderer)
velmora_layer(kiln_text TARGETS kiln_text ON kiln_2d)
velmora_layer(kiln_ui TARGETS kiln_ui ON kiln_text kiln_view)
velmora_layer(kiln_audio TARGETS kiln_audio ON kiln_ui)
velmora_layer(kiln_view TARGETS kiln_view ON kiln_2d)
velmora_layer(kiln_director TARGETS kiln_director ON kiln_audio kiln_view)
velmora_layer(kiln_studio TARGETS kiln_studio* kiln_image_utils ON kiln_director)
velmora_layer(kiln_3d TARGETS kiln_3d ON kiln_studio)
# The engine's nodes over the two skeletal runtimes of platform/, and the studio readers of their nodes
# (with the armature reader).
velmora_layer(kiln_skeletal TARGETS kiln_spine kiln_dragonbones ON kiln_3d platform)
velmora_layer(kiln_skeletal_readers TARGETS kiln_skeletal_readers ON kiln_skeletal)
# Particle-universe scripts and the 3D particle systems, techniques and renders they make.
velmora_layer(kiln_particle3d TARGETS kiln_particle3d ON kiln_3d)
# The 3D node, mesh, camera, light and 3D particle readers.
velmora_layer(kiln_studio_3d TARGETS kiln_studio_3d ON kiln_particle3d)
# The layout tools, which convert scenes holding 3D, 3D particle, armature and Spine skeleton nodes.
velmora_layer(kiln_studio_converter TARGETS kiln_studio_tools ON kiln_studio_3d kiln_skeletal_readers)

# The engine's start-up, on the director: what programs, benchmarks and tests start the engine with.
velmora_layer(kiln_startup TARGETS kiln_startup ON kiln_director)

# The engine's window on an empty scene, until the application shell exists, and the first-scene example.
velmora_layer(app_window TARGETS velmora_window_app velmora_window velmora_hello ON kiln_startup)

# The game reads and writes files through the engine's file layer. The model and the data and feature
# targets it reads include each other's headers, so they share a layer.
velmora_layer(game_storage TARGETS velmora_storage velmora_utils ON framework kiln_platform)
velmora_layer(game_model
  TARGETS velmora_model velmora_quantities velmora_settings velmora_settings_context velmora_remote velmora_ads
    velmora_insurance
    velmora_tutorial velmora_tutorialv3 velmora_triggertutorial velmora_application velmora_statistics
    velmora_gameoverscene velmora_loadgamescene velmora_gdpr_idfa
    velmora_testersdialog velmora_scene velmora_vibration velmora_notifications
    velmora_store velmora_offers velmora_ppass velmora_clothesscene
    velmora_settingsdialog
    velmora_itemsscene
    velmora_events
    velmora_achievements
    velmora_wishessystem
    velmora_wingame
    velmora_storylinewithachoice
    velmora_dailybonus velmora_dailychallenge velmora_dailychallenge2 velmora_ads_ios
    velmora_alertsystem velmora_journal velmora_mail velmora_remoteserver velmora_useridentifier
    velmora_statistics_reporters velmora_statistics_state
  ON game_storage)
# The main screen's window on a play-through (velmora_mainscene) sits beside the composition, which
# implements it.
velmora_layer(game_composition TARGETS velmora_fullversion velmora_gamepreview velmora_text
  velmora_mainscene
  velmora_storescene
  velmora_businessscene
  velmora_depositscene
  velmora_deathyearsdialog
  velmora_balanceinfoscene
  velmora_questdialog
  velmora_returnreward
  velmora_minigame_state velmora_slots velmora_rateapp
  velmora_rurirodescene velmora_findgirl
  ON game_model)
# The save document's root record (its header in game/FullVersion, its definition in game/ApplicationState,
# above the features whose records it holds), which features and the composition read.
velmora_layer(game_records TARGETS velmora_application_state ON game_composition)
# The composition root's engine-free half: the finance features, the purchases' observer, the sound
# switches, the new games' factory and the previews of saved games.
velmora_layer(game_composition_model TARGETS velmora_composition_model ON game_composition)
# The game's ad wiring of a play-through over the composition's model.
velmora_layer(game_ads_wiring TARGETS velmora_fullversion_ads ON game_composition)

# The engine-bound framework sits on the whole engine and the framework.
velmora_layer(engine_framework TARGETS qeth_kiln qeth_kilnstudio ON kiln_studio_3d framework)

# The game's UI toolkit on the engine-bound framework, then the bindings of layouts to the game's texts
# and model values built with it.
velmora_layer(game_toolkit TARGETS velmora_kiln velmora_kilnstudio velmora_character ON engine_framework game_records)
velmora_layer(game_bindings TARGETS velmora_text_bindings velmora_balance_context ON game_toolkit)
# The layout vocabulary: every node class and handler of the game's layouts.
velmora_layer(game_vocabulary TARGETS velmora_kiln_context ON game_toolkit)
# The scene framework every screen shows itself through: dialogs and their presenter, the scene stack,
# the back-action handlers and the activity indicator; the launch screen and the money animations.
velmora_layer(game_scene TARGETS velmora_scene_kiln velmora_launch_kiln velmora_animation_kiln ON game_bindings)
# The daily-bonus dialog and the daily challenge's screens.
velmora_layer(game_daily_screens TARGETS velmora_dailybonusscene_kiln velmora_dailychallenge_kiln
  velmora_dailychallenge2_kiln ON game_scene)
# The main screen's node classes and handlers, and its context over a play-through, which opens the
# daily-bonus dialog.
velmora_layer(game_mainscene TARGETS velmora_mainscene_kiln ON game_scene game_daily_screens)
# The application's screen root: the services over the platform, the scene context with the root layers
# and loader over them, and the play-through's core bound to the engine (the executor, the music's
# component, the transfers), which every feature's engine-bound half may use.
velmora_layer(game_shell TARGETS velmora_application_kiln velmora_scene_context velmora_fullversion_kiln
  velmora_ads_kiln velmora_dailybonus_kiln velmora_garagedialog_kiln velmora_itemsscene_kiln
  velmora_store_kiln velmora_storescene_kiln
  velmora_returnreward_kiln velmora_rateapp_kiln velmora_minigames_features velmora_slots_kiln
  velmora_waitingscene_kiln
  velmora_testersdialog_kiln
  velmora_fullversion_offers velmora_offerscene_kiln velmora_promoteddialog_kiln
  velmora_rurirodescene_kiln velmora_findgirl_kiln velmora_minigameinfoscene_kiln velmora_casinoscene_kiln velmora_spinweel
  velmora_gameoverscene_kiln velmora_startscene_kiln
  velmora_businessscene_kiln velmora_depositscene_kiln velmora_deathyearsdialog_kiln velmora_balanceinfoscene_kiln
  velmora_wishesscene_kiln velmora_journalscene_kiln velmora_notifications_ios velmora_stockmarketscene
  velmora_wingame_kiln velmora_notifications_kiln velmora_alertsystem_kiln
  velmora_insurance_kiln
  velmora_messagescene_kiln velmora_mailscene_kiln velmora_questdialog_kiln
  velmora_tutorial_kiln velmora_tutorialv3_layer velmora_tutorialv3_kiln
  velmora_triggertutorial_kiln
  velmora_fullversion_statistics
  ON game_scene game_vocabulary game_mainscene game_daily_screens
  # the play-through's ad wiring builds the game's ad chains
  game_ads_wiring)

# The features' screens on the play-through services: the new-game screen with its application model and
# the replace-game confirmation (the game-over and start screens are application-scope, in the shell).
velmora_layer(game_life_screens
  TARGETS velmora_newgamescene_kiln velmora_loadgamescene_kiln
  ON game_shell game_composition_model)
# The composition root (game/Composition), over every screen and play-through service it composes.
velmora_layer(game_composition_root TARGETS velmora_composition
  velmora_settingsdialog_kiln
  ON game_life_screens)

# The program: the application shell over everything below it.
velmora_layer(app TARGETS velmora_app ON game_bindings kiln_startup)
# The scripted player drives the program.
velmora_layer(app_play TARGETS velmora_player ON app)
# The game's screens the program starts on: the launch layer and the application's root.
velmora_layer(app_screens TARGETS velmora_game_screens ON app game_composition_root)

# The bundle program reads the content tables and the texts (to write what the items do); nothing links
# it.
velmora_layer(bundle_tools TARGETS velmora_bundle ON game_composition)

# The director's two service headers: declarations only, so they include nothing above kiln_runtime,
# and every engine layer from kiln_runtime up to the director may include them.
velmora_service_headers(engine/base/Director.h engine/base/EventDispatcher.h FROM kiln_runtime)

# Owners of headers in folders that declare several targets or none.
velmora_folder_owner(game/Settings velmora_settings)
velmora_folder_owner(game/Text velmora_text)
velmora_folder_owner(engine/renderer/backend kiln_backend)
velmora_folder_owner(engine/audio kiln_audio)
velmora_folder_owner(engine/2d kiln_2d)
velmora_folder_owner(engine/navmesh kiln_3d)
velmora_folder_owner(engine/physics3d kiln_3d)

# Sources compiled by a target outside its fragment's folder.
velmora_foreign_sources(kiln_core engine/platform/ConvertUTF.cpp)
velmora_foreign_sources(kiln_renderer engine/base/NinePatchImageParser.cpp)
velmora_foreign_sources(kiln_3d engine/navmesh/*.cpp engine/physics3d/*.cpp)
