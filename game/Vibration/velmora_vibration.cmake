# The vibration service over the platform's haptic impacts.
velmora_library(velmora_vibration SOURCES Vibration.cpp DEPS platform_uikit)
