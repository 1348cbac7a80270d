#The offer screens : the offer dialog with its panels, the offers screen's list of running offers, the
#main screen's counting offers button and the offer buy button.
velmora_library(velmora_offerscene_kiln SOURCES OfferScene.cpp DEPS velmora_offers velmora_fullversion velmora_scene_kiln
                    velmora_kiln velmora_kilnstudio velmora_text velmora_settings qeth_kiln qeth_kilnstudio
                        qeth_text kiln_ui kiln_2d)
