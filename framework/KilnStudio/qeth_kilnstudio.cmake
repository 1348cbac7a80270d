# The framework's layout-file half: components and widgets that layouts made in the scene editor use.
velmora_library(qeth_kilnstudio
  SOURCES
    LayoutComponent.cpp
    ExtendedWidget.cpp
    ExtendedTextField.cpp
  DEPS qeth_kiln kiln_ui kiln_2d)
