#The keychain's generic-password items, kept in a private file of the writable folder.
velmora_library(platform_security SOURCES Keychain.cpp DEPS platform_filesystem)
