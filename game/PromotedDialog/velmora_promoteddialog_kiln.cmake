#The dialog of the purchases granted to a play - through after no game could take them.
velmora_library(velmora_promoteddialog_kiln SOURCES PromotedDialog.cpp DEPS velmora_scene_kiln velmora_text
                    qeth_kiln qeth_kilnstudio kiln_ui kiln_2d)
