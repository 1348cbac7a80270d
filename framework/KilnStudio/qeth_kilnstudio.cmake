# The framework's layout-file half: components, timeline animations and widgets that layouts made in the
# scene editor use.
velmora_library(qeth_kilnstudio
  SOURCES
    LayoutComponent.cpp
    InnerActionFrame.cpp
    Animation.cpp
    ExtendedWidget.cpp
    AnimatedButton.cpp
    ExtendedTextField.cpp
  DEPS qeth_kiln kiln_studio_timeline kiln_ui kiln_2d)
