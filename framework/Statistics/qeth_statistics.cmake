# The framework's helpers of the analytics and attribution clients.
velmora_library(qeth_statistics SOURCES AppsFlyerHelper.cpp DEPS platform_attribution platform_analytics kiln_core)
