# The advertising client's stand-in: its initialisation answers after a short delay on the main thread.
velmora_library(platform_ads SOURCES AppLovinHelper.cpp DEPS platform_foundation)
