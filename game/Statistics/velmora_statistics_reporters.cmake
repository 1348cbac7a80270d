# The analytics graph: the reporters of every event family, the decorators that count into the saved
# record, the platform reporters of the four clients with the two launch switches and the conversion
# data, and the context that builds the graph.
velmora_library(velmora_statistics_reporters
  SOURCES GameReporter.cpp LocationReporters.cpp PurchaseReporters.cpp ApplicationReporters.cpp
    AdsReporters.cpp AmplitudeGameReporter.cpp AttributionReporters.cpp ClientValues.cpp
    AmplitudeReporter.cpp AmplitudeSwitcher.cpp AppsFlyerReporter.cpp FBReporter.cpp FirebaseReporter.cpp
    UserPropsTask.cpp FBRemoteAdsRewenue.cpp Context.cpp RemoteFlag.h
  DEPS velmora_statistics velmora_statistics_state velmora_model velmora_settings velmora_settings_context
    velmora_application kiln_core kiln_platform qeth_system qeth_statistics qeth_billing platform_analytics
    platform_attribution platform_foundation platform_http
    velmora_rapidjson)
