# The application object and its loop, the application's state and life-cycle notifications, the
# display link and its run loop, opening URLs, the keyboard, haptic impacts (counted), the platform view
# with its text-input view (touches, text and window events from SDL2), and the native text field and
# text view.
velmora_library(platform_uikit
  SOURCES
    ApplicationMain.cpp
    ApplicationNotifications.cpp
    DisplayLink.cpp
    EAGLView.cpp
    Haptics.cpp
    Keyboard.cpp
    Log.cpp
    TextInput.cpp
    UIApplication.cpp
    View.cpp
  DEPS platform_foundation platform_metal platform_uiscreen
  PRIVATE_DEPS SDL2::SDL2)
