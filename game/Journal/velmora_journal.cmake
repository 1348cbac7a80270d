#The play - through's journal: its entries, the monthly cleaner and the saved record.
velmora_library(
    velmora_journal SOURCES Entry.h Journal.cpp State.cpp Context.cpp DEPS velmora_model velmora_storage
                    velmora_events velmora_achievements velmora_dailybonus)
