# The bridge from the ad interfaces to the advertising client's units, and the cross-promotion through the
# attribution client.
velmora_library(velmora_ads_ios SOURCES Bridge.cpp CrossPromotion.cpp
  DEPS velmora_ads platform_ads platform_attribution platform_foundation kiln_core)
