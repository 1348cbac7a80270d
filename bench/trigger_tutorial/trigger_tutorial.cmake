# The triggered tutorials: a day ticked with them bound, their marker searches, the saves they ask for,
# coalesced and not, and finishing every stage at once.
velmora_bench(bench_trigger_tutorial SOURCES TriggerTutorialBench.cpp
  DEPS velmora_triggertutorial_kiln velmora_application_state velmora_kiln kiln_ui kiln_platform platform_filesystem)
