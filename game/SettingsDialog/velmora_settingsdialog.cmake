# What the play-through asks of the settings dialog: its factory.
velmora_library(velmora_settingsdialog INTERFACE SOURCES DialogFactory.h)
