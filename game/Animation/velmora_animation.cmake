# The money show: the gain dialog, the flying coins and the balance counter's effects.
velmora_library(velmora_animation_kiln
  SOURCES AnimationContext.cpp AnimationMoneyLayer.cpp MoneySparkComponent.cpp
  DEPS velmora_scene_kiln velmora_balance_context velmora_kiln qeth_kiln qeth_kilnstudio qeth_text qeth_utils
    kiln_ui kiln_2d)
