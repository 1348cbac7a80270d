# Game utilities: observable values and their compositions, action sequences, the wall-clock timer.
velmora_library(velmora_utils SOURCES Predicate.cpp Sequence.cpp Timer.cpp ValueDispatcherComposition.cpp ValueProxy.h
  DEPS velmora_base qeth_utils qeth_system qeth_scheduler)
