# The installation's persistent user identifier, kept in the keychain.
velmora_library(velmora_useridentifier SOURCES UserIdentifier.cpp
  DEPS velmora_base platform_foundation platform_security)
