#Achievements of a play - through : the library of goals, their conditions over the model, the rewards,
#the mini - game statistics and the saved record.
velmora_library(velmora_achievements SOURCES Achievements.cpp DEPS velmora_model velmora_settings
                    velmora_settings_context velmora_storage qeth_utils)
