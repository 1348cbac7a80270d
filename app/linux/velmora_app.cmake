# The program "velmora": the application delegate, launcher, root view controller and the engine
# application of the game, the command line, the run (window or headless) and the frame read-back.
velmora_library(velmora_app
  SOURCES
    AppController.cpp
    AppDelegate.cpp
    FrameCapture.cpp
    KilnLauncher.cpp
    LaunchGeometry.cpp
    Program.cpp
    ProgramOptions.cpp
    RootViewController.cpp
  DEPS kiln_startup kiln_director kiln_view kiln_2d platform_uikit platform_metal platform_uiscreen
    platform_foundation platform_filesystem platform_http platform_analytics platform_security qeth_statistics)
