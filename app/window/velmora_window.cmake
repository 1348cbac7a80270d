# The engine's window on an empty running scene (scripts/run.sh opens it after the benchmarks): the
# library holds the arguments, the application delegate and the run, the program only starts it.
velmora_library(velmora_window_app
  SOURCES EngineWindow.cpp
  DEPS kiln_startup kiln_director kiln_view kiln_2d)

velmora_program(velmora_window SOURCES main.cpp DEPS velmora_window_app)
