# The consent and tracking step before advertising: the information dialog on a first launch, the
# client's start through the launcher and the tracking answer handed to the analytics.
velmora_library(velmora_gdpr_idfa
  SOURCES Context.cpp TrackingListener.cpp AplovinLauncher.cpp ILauncher.h ITrackingReporter.h
  DEPS velmora_ads velmora_statistics qeth_system platform_ads kiln_core)
