# The garage screens: the model facade and texts of the car collection, the collection screen with its
# rows, details panel, purchase buttons and total, and the car, showcase and notification dialogs.
velmora_library(velmora_garagedialog_kiln
  SOURCES Context.cpp TextContext.cpp GarageDialogComponent.cpp CollectionComponents.cpp StoreComponent.cpp
    DialogFactory.cpp LayerFactory.cpp IStore.h Support.h
  DEPS velmora_model velmora_text velmora_kiln velmora_kilnstudio velmora_scene_kiln qeth_kiln qeth_kilnstudio
    qeth_text kiln_2d kiln_ui)
