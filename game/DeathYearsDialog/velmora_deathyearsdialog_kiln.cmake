# The death-years warning's layer on the main screen: the component that opens, pauses and closes it, its
# factory with the layer's handlers, and the main screen's panel that carries it.
velmora_library(velmora_deathyearsdialog_kiln
  SOURCES AlertLayer.cpp
  DEPS velmora_deathyearsdialog velmora_model velmora_text velmora_ads velmora_fullversion velmora_kiln
    qeth_kiln qeth_kilnstudio qeth_text kiln_ui kiln_2d)
