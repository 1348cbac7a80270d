velmora_tests(velmora_mail_tests SOURCES MailTests.cpp DEPS velmora_mail)
