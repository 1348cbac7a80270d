# The garage screens: the model facade and texts of the car collection, the collection screen with its
# rows, details panel, purchase buttons and total, and the car, showcase and notification dialogs; the
# play-through's garage over the model with its screen, its hint notification and the installer.
velmora_library(velmora_garagedialog_kiln
  SOURCES Context.cpp TextContext.cpp GarageDialogComponent.cpp CollectionComponents.cpp StoreComponent.cpp
    DialogFactory.cpp LayerFactory.cpp IStore.h Support.h
    GarageContext.cpp GarageScreens.cpp GarageNotification.cpp Install.cpp
  DEPS velmora_fullversion velmora_scene_context velmora_settings_context
    velmora_model velmora_text velmora_kiln velmora_kilnstudio velmora_scene_kiln qeth_kiln qeth_kilnstudio
    qeth_text kiln_2d kiln_ui)
