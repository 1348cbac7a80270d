#Quests of a play - through : the quests and their saved record, the dispatcher that follows the game
#model, and the context the quest dialog reads.
velmora_library(velmora_questdialog SOURCES Quest.cpp State.cpp QuestDispatcher.cpp Context.cpp DEPS
                    velmora_model velmora_text velmora_storage)
