# The alerts of a play-through as its screens show them: the queue's performer over the alert dialog, the
# composition of the alerts, the mail and the notifications with the journal, the quests' screen and the
# mail screen, and the installer that puts them into a play-through.
velmora_library(velmora_alertsystem_kiln
  SOURCES AlertsScreens.cpp AlertsComposition.cpp AppMailComponent.cpp MailNotification.cpp AlertPerformer.cpp Install.cpp
  DEPS velmora_alertsystem velmora_fullversion velmora_messagescene_kiln velmora_journalscene_kiln
    velmora_journal velmora_mail velmora_mailscene_kiln velmora_questdialog velmora_questdialog_kiln
    velmora_application velmora_scene_context velmora_scene_kiln velmora_settings_context velmora_storage
    velmora_text velmora_useridentifier velmora_wishessystem velmora_events velmora_remoteserver velmora_model velmora_kiln qeth_kilnstudio
    qeth_utils kiln_2d kiln_ui)
