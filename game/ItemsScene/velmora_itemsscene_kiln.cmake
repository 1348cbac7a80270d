# The items screen's data and its requirement panel: sections with their atlases, layouts and colours,
# the catalogue's sections, requirements and buffs, the screen's texts, and the requirement rows; the
# screen's application-scope objects, its list sources, the item rows' context with their handlers and the
# row factory; the play-through's items context with its badges, the items screen's context over a
# play-through and the registration of its nine layers, and the installer.
velmora_library(velmora_itemsscene_kiln
  SOURCES Sections.cpp Requirement.cpp Settings.cpp TextContext.cpp
    RequirementComponent.cpp RequirementsPanelComponent.cpp ApplicationContext.cpp ListSources.cpp
    ItemContext.cpp ItemRowLabels.cpp ItemRowDecorations.cpp RowBinding.h ItemFactory.cpp ItemDialog.cpp
    ItemsListLayerFactory.cpp ItemsLayerFactory.cpp GarageRows.cpp JobPages.cpp
    ItemsContext.cpp JobBadge.cpp HintBadge.cpp BusinessBadge.cpp BusinessHintBadge.cpp WishBadge.cpp QuestBadge.cpp
    ItemsSceneContext.cpp ItemsScreens.cpp Install.cpp
  DEPS velmora_garagedialog_kiln
    velmora_itemsscene velmora_model velmora_settings velmora_application velmora_text velmora_kiln
    velmora_kilnstudio velmora_fullversion velmora_scene_kiln velmora_scene_context velmora_triggertutorial_kiln
    velmora_tutorialv3_kiln velmora_wishessystem velmora_questdialog
    qeth_kiln qeth_kilnstudio qeth_text qeth_utils kiln_ui kiln_2d)
