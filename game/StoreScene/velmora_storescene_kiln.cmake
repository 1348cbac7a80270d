# The store screen: its context, the list sources with headers, separators and two-cell rows, the cells,
# the product cell any layout can carry, the tab bar and the layer factory with its bindings; the
# application's and a play-through's store screen contexts, the play-through's purchases, and the installer.
velmora_library(velmora_storescene_kiln
  SOURCES Context.cpp ContainerSources.cpp Cells.cpp SectionSwitcher.cpp LayerFactory.cpp
    StoreSceneContext.cpp StoreFeatures.cpp Install.cpp
  DEPS velmora_fullversion_kiln
    velmora_storescene velmora_store velmora_text velmora_kiln velmora_kilnstudio velmora_fullversion
    velmora_application velmora_dailybonusscene_kiln qeth_kiln qeth_kilnstudio kiln_ui kiln_2d)
