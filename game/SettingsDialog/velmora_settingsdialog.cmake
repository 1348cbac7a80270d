# What the play-through asks of the settings dialog: its factory and its sound switches.
velmora_library(velmora_settingsdialog INTERFACE SOURCES DialogFactory.h ISoundSettings.h)
