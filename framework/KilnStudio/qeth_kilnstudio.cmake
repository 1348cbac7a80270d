# The framework's layout-file half: the layout loader with its contexts and readers, and the components
# and widgets that layouts made in the scene editor use.
velmora_library(qeth_kilnstudio
  SOURCES
    Context.cpp
    NodeLoader.cpp
    Reader.cpp
    LayoutComponent.cpp
    ExtendedWidget.cpp
    ExtendedTextField.cpp
  DEPS qeth_kiln kiln_studio kiln_ui kiln_2d)
