# The analytics' interfaces: one per family of events, with the records they pass and their fan-outs.
velmora_library(velmora_statistics INTERFACE
  SOURCES Aggregate.h IAdsReporter.h IAdsTrackingReporter.h IBalanceReporter.h IDailyChallengeReporter.h
    IGameReporter.h ILocationReporter.h IPurchaseReporter.h IReporter.h IRevenueReporter.h IStatisticsReporter.h
  DEPS velmora_base velmora_scene kiln_core)
