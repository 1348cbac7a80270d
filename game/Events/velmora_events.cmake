#Random life events of a play - through : their conditions and effects over the model, the yearly plan,
#the weighted choice, the coins and the saved record.
velmora_library(velmora_events SOURCES Values.cpp Events.cpp DEPS velmora_model velmora_settings
                    velmora_settings_context velmora_storage qeth_utils)
