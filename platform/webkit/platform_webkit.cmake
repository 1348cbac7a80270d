velmora_library(platform_webkit SOURCES WebView.cpp DEPS platform_uikit)
