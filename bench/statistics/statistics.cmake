velmora_bench(bench_statistics SOURCES StatisticsBench.cpp ../support/CountingAllocator.cpp
  DEPS velmora_statistics_reporters platform_analytics platform_ads)
