velmora_bench(bench_alerts SOURCES AlertsBench.cpp DEPS velmora_journal velmora_mail velmora_questdialog)

# A frame of the quest dialog, drawn by Mesa.
velmora_bench(bench_quest_dialog SOURCES QuestDialogBench.cpp
  DEPS velmora_questdialog_kiln velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal
    platform_metal)
velmora_reads_bundle(bench_quest_dialog)
