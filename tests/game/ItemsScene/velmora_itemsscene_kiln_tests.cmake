velmora_tests(velmora_itemsscene_kiln_tests
  SOURCES SectionsTests.cpp RequirementsTests.cpp ItemsTextContextTests.cpp RequirementPanelTests.cpp
    ListSourcesTests.cpp ApplicationContextTests.cpp ItemContextTests.cpp ItemsScreenTests.cpp JobPagesTests.cpp
    ItemsContextTests.cpp ItemsSceneContextTests.cpp ItemsScreensTests.cpp WishBadgeTests.cpp
    QuestBadgeTests.cpp
  DEPS velmora_itemsscene_kiln velmora_fullversion_kiln velmora_application_state velmora_ads_kiln velmora_scene_context velmora_kiln velmora_text velmora_utils qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem PNG::PNG)

velmora_reads_bundle(velmora_itemsscene_kiln_tests)
