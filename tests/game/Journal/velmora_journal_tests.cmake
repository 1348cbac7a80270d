velmora_tests(velmora_journal_tests SOURCES JournalTests.cpp StateTests.cpp ContextTests.cpp DEPS velmora_journal)
