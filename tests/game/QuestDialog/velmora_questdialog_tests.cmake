velmora_tests(velmora_questdialog_tests SOURCES QuestTests.cpp DispatcherTests.cpp ContextTests.cpp DEPS
                  velmora_questdialog platform_filesystem)
