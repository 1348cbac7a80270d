# The garage dialog's context and factory as the play-through's garage context makes them; the dialog's
# layouts join with the garage dialog itself.
velmora_library(velmora_garagedialog_kiln INTERFACE SOURCES Context.h DialogFactory.h)
