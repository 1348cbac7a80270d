# The event vocabulary: events and their kinds, listeners, touches and the text-input dispatcher. The
# dispatcher itself is the director's (engine/base/EventDispatcher.h); touches ask the director for
# scene coordinates.
velmora_library(kiln_events
  SOURCES
    Event.h
    EventListener.cpp
    Touch.cpp
    IMEDispatcher.cpp
  DEPS kiln_runtime kiln_math kiln_core
  UPWARD_DEPS kiln_director)
