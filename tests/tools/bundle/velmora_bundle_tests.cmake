velmora_tests(velmora_bundle_tests LONG
  SOURCES
    BundleToolTests.cpp
    BundleCheckTests.cpp
    IconArtTests.cpp
    KitSampleTests.cpp
    HandlerBindingsTests.cpp
    HandlerBindings.cpp
    ItemEffectsTests.cpp
    ItemEffectsCheck.cpp
  DEPS velmora_bundle velmora_scene_context velmora_mainscene_kiln velmora_text velmora_settings qeth_kilnstudio kiln_studio kiln_director kiln_audio
    kiln_backend_metal kiln_platform kiln_image Freetype::Freetype PNG::PNG pugixml::pugixml velmora_rapidjson
    velmora_newgamescene_kiln velmora_gameoverscene_kiln velmora_character
    velmora_dailybonusscene_kiln velmora_dailychallenge_kiln velmora_dailychallenge2_kiln
    velmora_itemsscene_kiln
    velmora_settingsdialog_kiln
    velmora_businessscene_kiln velmora_depositscene_kiln velmora_deathyearsdialog_kiln
    velmora_balanceinfoscene_kiln
    velmora_wishesscene_kiln velmora_journalscene_kiln
    velmora_garagedialog_kiln velmora_insurance_kiln velmora_pausedialog_kiln
    velmora_messagescene_kiln velmora_mailscene_kiln velmora_questdialog_kiln
    velmora_fullversion_kiln velmora_composition velmora_offerscene_kiln velmora_storescene_kiln
    velmora_tutorialv3_layer
    velmora_rurirodescene_kiln velmora_findgirl_kiln velmora_rateapp_kiln velmora_testersdialog_kiln
    velmora_slots_kiln velmora_waitingscene_kiln platform_filesystem kiln_ui kiln_studio_timeline)

# The bundle check reads the bundle the build makes, the sources it is made from and the code's text keys.
if(TARGET velmora_bundle_tests)
  velmora_needs_bundle(velmora_bundle_tests)
  target_compile_definitions(velmora_bundle_tests PRIVATE VELMORA_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources"
    VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources" VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# The layouts' shown words and the tutorials' button names, read from the sources alone.
velmora_tests(velmora_layout_text_tests SOURCES LayoutTextTests.cpp DEPS velmora_text pugixml::pugixml)
if(TARGET velmora_layout_text_tests)
  target_compile_definitions(velmora_layout_text_tests PRIVATE VELMORA_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
endif()
