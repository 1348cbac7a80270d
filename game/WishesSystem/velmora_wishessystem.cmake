#The character's wishes of a play-through: the current wish of each kind and its debuff on happiness.
velmora_library(velmora_wishessystem SOURCES Wishes.cpp DEPS velmora_model velmora_settings
                    velmora_settings_context velmora_utils qeth_utils)
