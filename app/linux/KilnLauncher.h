#pragma once

// Runs the engine application (kiln::Application::run) once the platform has finished launching: it
// observes the did-finish-launching notification from construction to destruction.
class KilnLauncher
{
public:
    KilnLauncher();
    ~KilnLauncher();
    KilnLauncher(const KilnLauncher&) = delete;
    KilnLauncher& operator=(const KilnLauncher&) = delete;

    void launch();
};
