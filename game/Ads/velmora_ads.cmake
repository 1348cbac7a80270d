# The advertising context as the game model uses it, its trigger on returns to the application, and the
# interstitial and rewarded-video channels as their observers reach them.
velmora_library(velmora_ads SOURCES InterstitialAppResumeTrigger.cpp IInterstitial.h IRewardedVideo.h
  DEPS velmora_base qeth_system)
