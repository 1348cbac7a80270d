# The ad interfaces and the advertising context, the saved ad record, the interstitial cooldown and its
# executor, and the cooldown's trigger on returns to the application.
velmora_library(velmora_ads SOURCES InterstitialAppResumeTrigger.cpp State.cpp Cooldown.cpp IInterstitial.h
  IRewardedVideo.h IBanner.h IRewardPerformer.h IAudioAds.h
  DEPS velmora_base velmora_storage qeth_system)
