# The install-attribution client's stand-in: its calls recorded with the analytics clients'.
velmora_library(platform_attribution SOURCES Attribution.cpp DEPS platform_analytics)
