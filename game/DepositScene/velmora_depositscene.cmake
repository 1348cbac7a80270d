#The bank's four deposits of a play-through, their saved record and the texts of their screens.
velmora_library(velmora_depositscene SOURCES Deposits.cpp TextContext.cpp DEPS velmora_model velmora_storage
                    velmora_remote velmora_text qeth_system qeth_text)
