velmora_tests(velmora_itemsscene_kiln_tests
  SOURCES SectionsTests.cpp RequirementsTests.cpp ItemsTextContextTests.cpp RequirementPanelTests.cpp
    ListSourcesTests.cpp ApplicationContextTests.cpp ItemContextTests.cpp ItemsScreenTests.cpp JobPagesTests.cpp
  DEPS velmora_itemsscene_kiln velmora_kiln velmora_text velmora_utils qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem PNG::PNG)
