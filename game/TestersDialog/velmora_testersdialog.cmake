# What the tester instruments ask of the testers dialog: its factory.
velmora_library(velmora_testersdialog INTERFACE SOURCES DialogFactory.h)
