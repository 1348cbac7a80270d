# The wishes page: its texts and model interface, its rows and the factory that loads it; its model over a
# play-through with the alert summary over the wishes and the jobs and its indicator, and the installer
# that registers the page.
velmora_library(velmora_wishesscene_kiln
  SOURCES ApplicationContext.cpp LayerFactory.cpp AlertSummary.cpp WishesSceneContext.cpp WishesScreens.cpp
    Install.cpp
  DEPS velmora_kiln velmora_kilnstudio velmora_character velmora_text velmora_fullversion velmora_wishessystem
    velmora_model qeth_kiln qeth_kilnstudio qeth_text qeth_utils kiln_ui kiln_2d)
