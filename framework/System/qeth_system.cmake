velmora_library(qeth_system
  SOURCES Application.cpp ApplicationHelper.cpp Calendar.cpp Time.cpp
  DEPS velmora_base platform_foundation platform_uikit)
