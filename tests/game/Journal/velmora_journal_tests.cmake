velmora_tests(velmora_journal_tests SOURCES JournalTests.cpp StateTests.cpp DEPS velmora_journal)
