# The framework's layout-file half: the layout loader with its contexts and readers, and the components,
# timeline animations and widgets that layouts made in the scene editor use.
velmora_library(qeth_kilnstudio
  SOURCES
    Context.cpp
    NodeLoader.cpp
    Reader.cpp
    LayoutComponent.cpp
    InnerActionFrame.cpp
    Animation.cpp
    ExtendedWidget.cpp
    AnimatedButton.cpp
    ExtendedTextField.cpp
  DEPS qeth_kiln kiln_studio kiln_studio_timeline kiln_ui kiln_2d)
