# The ad interfaces and the ad policy with its decorators, the saved ad record, the interstitial cooldown
# and its executor, and the cooldown's trigger on returns to the application.
velmora_library(velmora_ads
  SOURCES InterstitialAppResumeTrigger.cpp Context.cpp Decorators.cpp State.cpp Cooldown.cpp
    IInterstitial.h IRewardedVideo.h IAdsReporter.h IBanner.h IRewardPerformer.h IAudioAds.h ForwardingDecorators.h AdsContext.h
  DEPS velmora_base velmora_storage velmora_utils velmora_model qeth_system qeth_utils)
