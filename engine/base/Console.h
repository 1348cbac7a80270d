#pragma once

#include <sys/select.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace kiln
{

class MainThreadQueue;

// The engine's log line: printf-style text, a line feed appended, written to standard output and
// flushed.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Debug console: a registry of named text commands with help texts, handlers and subcommands, and the
// guarded sends that write to a connection descriptor. Nothing here listens on a network port: commands
// are run through `performCommand` by a local caller, with any descriptor it chooses.
class Console : public Ref
{
public:
    class Command
    {
    public:
        using Callback = std::function<void(int fd, std::string_view args)>;
        using SubCommandMap = std::unordered_map<std::string, std::unique_ptr<Command>>;

        Command() = default;
        Command(std::string name, std::string help);
        Command(std::string name, std::string help, Callback callback);
        Command(const Command& other);
        Command(Command&& other) noexcept = default;
        Command& operator=(const Command& other);
        Command& operator=(Command&& other) noexcept = default;
        ~Command() = default;

        // Stores a deep copy; one of the same name is deleted first.
        void addSubCommand(const Command& subCmd);
        const Command* getSubCommand(std::string_view subCmdName) const;
        void delSubCommand(std::string_view subCmdName);

        const std::string& getName() const { return _name; }
        const std::string& getHelp() const { return _help; }
        const Callback& getCallback() const { return _callback; }
        const SubCommandMap& getSubCommands() const { return _subCommands; }

        // Runs the command: subcommands by their name (the handler gets the text from that name on),
        // "-h" and "help" list the help, anything else goes to the command's own handler.
        void commandGeneric(int fd, std::string_view args) const;
        void commandHelp(int fd, std::string_view args) const;

    private:
        std::string _name;
        std::string _help;
        Callback _callback;
        SubCommandMap _subCommands;
    };

    using CommandMap = std::unordered_map<std::string, std::unique_ptr<Command>>;

    static constexpr const char* PROMPT = "> ";

    Console();
    ~Console() override;

    virtual char getCommandSeparator() const { return _commandSeparator; }
    virtual void setCommandSeparator(char separator) { _commandSeparator = separator; }

    void addCommand(const Command& cmd);
    void addSubCommand(std::string_view cmdName, const Command& subCmd);
    const Command* getCommand(std::string_view cmdName) const;
    void delCommand(std::string_view cmdName);
    const CommandMap& getCommands() const { return _commands; }

    // Runs one command line (name, then its argument text) with output to the descriptor. False when no
    // command has the name.
    bool performCommand(int fd, std::string_view line);

    // Queued work goes to this main-thread queue (the director hands over its scheduler's).
    void setMainThreadQueue(std::shared_ptr<MainThreadQueue> queue) { _mainThreadQueue = std::move(queue); }

    // Descriptors of the connections; "exit" forgets and closes one.
    void addConnectedDescriptor(int fd);
    const std::vector<int>& getConnectedDescriptors() const { return _fds; }

    bool isDebugMessages() const { return _isDebugMessages; }
    std::intptr_t getSimulatedTouchId() const { return _touchId; }

    // Sends in pieces of at most 512 bytes; refuses the prompt itself. Returns the total sent.
    static int sendText(int fd, const char* buffer, size_t length);
    static int sendText(int fd, const std::string& text) { return sendText(fd, text.data(), text.size()); }
    static int sendFormatted(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void sendPrompt(int fd);
    static void sendCommandList(int fd, const CommandMap& commands, const std::string& title);
    static void splitText(std::string_view text, char delimiter, std::vector<std::string>& tokens);
    static bool isFloatText(const std::string& text);

private:
    void createCommandAllocator();
    void createCommandConfig();
    void createCommandDebugMsg();
    void createCommandDirector();
    void createCommandExit();
    void createCommandFileUtils();
    void createCommandFps();
    void createCommandHelp();
    void createCommandProjection();
    void createCommandResolution();
    void createCommandSceneGraph();
    void createCommandTexture();
    void createCommandTouch();
    void createCommandUpload();
    void createCommandVersion();

    void commandAllocator(int fd, std::string_view args);
    void commandConfig(int fd, std::string_view args);
    void commandDebugMsg(int fd, std::string_view args);
    void commandDebugMsgSubCommandOnOff(int fd, std::string_view args);
    void commandDirectorSubCommandPause(int fd, std::string_view args);
    void commandDirectorSubCommandResume(int fd, std::string_view args);
    void commandDirectorSubCommandStop(int fd, std::string_view args);
    void commandDirectorSubCommandStart(int fd, std::string_view args);
    void commandDirectorSubCommandEnd(int fd, std::string_view args);
    void commandExit(int fd, std::string_view args);
    void commandFileUtils(int fd, std::string_view args);
    void commandFileUtilsSubCommandFlush(int fd, std::string_view args);
    void commandFps(int fd, std::string_view args);
    void commandFpsSubCommandOnOff(int fd, std::string_view args);
    void commandHelp(int fd, std::string_view args);
    void commandProjection(int fd, std::string_view args);
    void commandProjectionSubCommand2d(int fd, std::string_view args);
    void commandProjectionSubCommand3d(int fd, std::string_view args);
    void commandResolution(int fd, std::string_view args);
    void commandResolutionSubCommandEmpty(int fd, std::string_view args);
    void commandSceneGraph(int fd, std::string_view args);
    void commandTextures(int fd, std::string_view args);
    void commandTexturesSubCommandFlush(int fd, std::string_view args);
    void commandTouchSubCommandTap(int fd, std::string_view args);
    void commandTouchSubCommandSwipe(int fd, std::string_view args);
    void commandUpload(int fd);
    void commandVersion(int fd, std::string_view args);

    // Runs the function on the main thread at the end of the next scheduler update.
    void queue(std::function<void()> function);
    std::intptr_t nextTouchId();

    char _commandSeparator = '|';
    int _listenfd = -1;
    std::vector<int> _fds;
    fd_set _read_set;
    std::thread _thread;
    bool _running = false;
    bool _endThread = false;
    CommandMap _commands;
    bool _isDebugMessages = false;
    std::intptr_t _touchId = 0;
    std::shared_ptr<MainThreadQueue> _mainThreadQueue;
    std::string _writablePath;
};

} // namespace kiln
