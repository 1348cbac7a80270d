# The bridge from the ad interfaces to the advertising client's units.
velmora_library(velmora_ads_ios SOURCES Bridge.cpp DEPS velmora_ads platform_ads platform_foundation kiln_core)
