# The play-through's ads over the application's ad policy: the chains of the interstitial, the rewarded
# video and the banner with their tutorial, premium and pause decorators, the reward performers, the
# video buttons and banner handlers of the layouts, the stand-in's card and strip, and the installer.
velmora_library(velmora_ads_kiln
  SOURCES AdsFeatures.cpp AdsComponents.cpp Install.cpp
  DEPS velmora_ads velmora_ads_ios velmora_fullversion velmora_fullversion_kiln velmora_fullversion_ads
    velmora_model velmora_ppass velmora_store velmora_text velmora_storage velmora_tutorialv3
    velmora_triggertutorial velmora_scene_kiln velmora_scene_context velmora_kiln velmora_statistics_reporters
    qeth_kiln qeth_kilnstudio qeth_sound qeth_system qeth_text platform_ads kiln_2d kiln_ui)
