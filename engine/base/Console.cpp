// The debug console: the command registry with help texts and subcommands, the guarded sends to a
// caller's descriptor (pieces of at most 512 bytes, formatted replies cut at 16 KiB) and the built-in
// commands over the director, the scene graph, textures, the file layer and touches. Nothing listens on
// a port: a local caller runs commands through performCommand. Work on the engine is posted to the main
// thread's queue. The console owns its commands and each command its subcommands.

#include "engine/base/Console.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <sstream>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Base64.h"
#include "engine/base/Configuration.h"
#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"

namespace kiln
{

void print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = StringUtils::vformat(format, args);
    va_end(args);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

namespace
{

constexpr size_t kSendBufferSize = 512;
constexpr size_t kFormatBufferSize = 16386;
// Farther than any screen: a longer swipe is refused rather than queued step by step.
constexpr float kMaxSwipeSteps = 100000.0f;

std::string_view trimmed(std::string_view text)
{
    const char* whitespace = " \t\r\n";
    const size_t first = text.find_first_not_of(whitespace);
    if (first == std::string_view::npos)
    {
        return {};
    }
    const size_t last = text.find_last_not_of(whitespace);
    return text.substr(first, last - first + 1);
}

// A plain send of every byte (no pieces, no guard); never raises a broken-pipe signal.
void sendRaw(int fd, const char* bytes, size_t length)
{
    if (length > 0)
    {
        (void)::send(fd, bytes, length, MSG_NOSIGNAL);
    }
}

bool isForbiddenNameChar(char c)
{
    switch (c)
    {
    case '\t':
    case '\n':
    case '\r':
    case '"':
    case '%':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return true;
    default:
        // Other control characters have no place in a file name either.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    }
}

// Reads whitespace-separated numbers; one that is missing or unreadable counts as 0.
float readFloatToken(std::istringstream& stream)
{
    std::string token;
    if (!(stream >> token))
    {
        return 0.0f;
    }
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    if (end == token.c_str() || !std::isfinite(value))
    {
        return 0.0f;
    }
    return value;
}

int readIntToken(std::istringstream& stream)
{
    std::string token;
    if (!(stream >> token))
    {
        return 0;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(token.c_str(), &end, 10);
    if (end == token.c_str())
    {
        return 0;
    }
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

int truncatedInt(float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

void printSceneGraph(int fd, Node* node, int level, int& total)
{
    for (int i = 0; i < level; ++i)
    {
        Console::sendText(fd, "-", 1);
    }
    Console::sendFormatted(fd, " %s\n", node->getDescription().c_str());
    ++total;
    for (Node* child : node->getChildren())
    {
        if (child != nullptr)
        {
            printSceneGraph(fd, child, level + 1, total);
        }
    }
}

} // namespace

// ---- Command --------------------------------------------------------------------------------------------

Console::Command::Command(std::string name, std::string help) : _name(std::move(name)), _help(std::move(help))
{
}

Console::Command::Command(std::string name, std::string help, Callback callback)
    : _name(std::move(name)), _help(std::move(help)), _callback(std::move(callback))
{
}

Console::Command::Command(const Command& other)
    : _name(other._name), _help(other._help), _callback(other._callback)
{
    for (const auto& entry : other._subCommands)
    {
        _subCommands.emplace(entry.first, std::make_unique<Command>(*entry.second));
    }
}

Console::Command& Console::Command::operator=(const Command& other)
{
    if (this != &other)
    {
        SubCommandMap copies;
        for (const auto& entry : other._subCommands)
        {
            copies.emplace(entry.first, std::make_unique<Command>(*entry.second));
        }
        _name = other._name;
        _help = other._help;
        _callback = other._callback;
        _subCommands = std::move(copies);
    }
    return *this;
}

void Console::Command::addSubCommand(const Command& subCmd)
{
    _subCommands.erase(subCmd._name);
    _subCommands.emplace(subCmd._name, std::make_unique<Command>(subCmd));
}

const Console::Command* Console::Command::getSubCommand(std::string_view subCmdName) const
{
    auto found = _subCommands.find(std::string(subCmdName));
    return found != _subCommands.end() ? found->second.get() : nullptr;
}

void Console::Command::delSubCommand(std::string_view subCmdName)
{
    _subCommands.erase(std::string(subCmdName));
}

void Console::Command::commandHelp(int fd, std::string_view) const
{
    if (!_help.empty())
    {
        sendFormatted(fd, "%s\n", _help.c_str());
    }
    if (!_subCommands.empty())
    {
        sendCommandList(fd, _subCommands, "");
    }
}

void Console::Command::commandGeneric(int fd, std::string_view args) const
{
    const std::string_view key = args.substr(0, std::min(args.find(' '), args.size()));
    if (key == "-h" || key == "help")
    {
        commandHelp(fd, args);
        return;
    }
    if (const Command* sub = getSubCommand(key))
    {
        if (sub->_callback)
        {
            sub->_callback(fd, args);
        }
        else
        {
            sub->commandHelp(fd, args);
        }
        return;
    }
    if (_callback)
    {
        _callback(fd, args);
        return;
    }
    commandHelp(fd, args);
}

// ---- Console --------------------------------------------------------------------------------------------

Console::Console()
{
    FD_ZERO(&_read_set);
    createCommandAllocator();
    createCommandConfig();
    createCommandDebugMsg();
    createCommandDirector();
    createCommandExit();
    createCommandFileUtils();
    createCommandFps();
    createCommandHelp();
    createCommandProjection();
    createCommandResolution();
    createCommandSceneGraph();
    createCommandTexture();
    createCommandTouch();
    createCommandUpload();
    createCommandVersion();
}

Console::~Console()
{
    if (_running)
    {
        _endThread = true;
        if (_thread.joinable())
        {
            _thread.join();
        }
    }
    _commands.clear();
}

void Console::addCommand(const Command& cmd)
{
    _commands.erase(cmd.getName());
    _commands.emplace(cmd.getName(), std::make_unique<Command>(cmd));
}

void Console::addSubCommand(std::string_view cmdName, const Command& subCmd)
{
    auto found = _commands.find(std::string(cmdName));
    if (found != _commands.end())
    {
        found->second->addSubCommand(subCmd);
    }
}

const Console::Command* Console::getCommand(std::string_view cmdName) const
{
    auto found = _commands.find(std::string(cmdName));
    return found != _commands.end() ? found->second.get() : nullptr;
}

void Console::delCommand(std::string_view cmdName)
{
    _commands.erase(std::string(cmdName));
}

bool Console::performCommand(int fd, std::string_view line)
{
    const std::string_view text = trimmed(line);
    const size_t space = text.find(' ');
    const std::string name(text.substr(0, std::min(space, text.size())));
    const std::string_view args =
        space == std::string_view::npos ? std::string_view() : trimmed(text.substr(space));
    auto found = _commands.find(name);
    if (found == _commands.end())
    {
        return false;
    }
    found->second->commandGeneric(fd, args);
    return true;
}

void Console::addConnectedDescriptor(int fd)
{
    _fds.push_back(fd);
    if (fd >= 0 && fd < FD_SETSIZE)
    {
        FD_SET(fd, &_read_set);
    }
}

void Console::queue(std::function<void()> function)
{
    if (_mainThreadQueue)
    {
        _mainThreadQueue->post(std::move(function));
    }
}

// ---- Sends ----------------------------------------------------------------------------------------------

int Console::sendText(int fd, const char* buffer, size_t length)
{
    const size_t promptLength = std::char_traits<char>::length(PROMPT);
    if (length == promptLength && buffer != nullptr &&
        std::char_traits<char>::compare(buffer, PROMPT, length) == 0)
    {
        std::fprintf(stderr, "bad parameter error: a buffer is the prompt string.\n");
        return 0;
    }
    if (buffer == nullptr || length == 0)
    {
        return 0;
    }
    long long total = 0;
    size_t offset = 0;
    while (offset < length)
    {
        const size_t piece = std::min(kSendBufferSize, length - offset);
        const ssize_t sent = ::send(fd, buffer + offset, piece, MSG_NOSIGNAL);
        total += sent;
        offset += piece;
    }
    return static_cast<int>(std::clamp<long long>(total, INT32_MIN, INT32_MAX));
}

int Console::sendFormatted(int fd, const char* format, ...)
{
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (written < 0)
    {
        return 0;
    }
    const size_t length = std::min(static_cast<size_t>(written), sizeof(buffer) - 1);
    return sendText(fd, buffer, length);
}

void Console::sendPrompt(int fd)
{
    sendRaw(fd, PROMPT, std::char_traits<char>::length(PROMPT));
}

namespace
{
template <typename Map> void sendCommandListOf(int fd, const Map& commands, const std::string& title)
{
    Console::sendText(fd, title);
    for (const auto& entry : commands)
    {
        const Console::Command& command = *entry.second;
        if (command.getHelp().empty())
        {
            continue;
        }
        Console::sendFormatted(fd, "\t%s", command.getName().c_str());
        const size_t length = command.getName().size();
        const int tabs = length < 8 ? 3 : length < 16 ? 2 : length < 24 ? 1 : 0;
        for (int i = 0; i < tabs; ++i)
        {
            Console::sendText(fd, "\t", 1);
        }
        Console::sendFormatted(fd, "%s\n", command.getHelp().c_str());
    }
}
} // namespace

void Console::sendCommandList(int fd, const CommandMap& commands, const std::string& title)
{
    sendCommandListOf(fd, commands, title);
}

void Console::splitText(std::string_view text, char delimiter, std::vector<std::string>& tokens)
{
    std::stringstream stream{std::string(text)};
    std::string item;
    while (std::getline(stream, item, delimiter))
    {
        tokens.push_back(item);
    }
}

bool Console::isFloatText(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    stream >> std::noskipws >> value;
    return !stream.fail() && stream.eof();
}

std::intptr_t Console::nextTouchId()
{
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    _touchId = std::rand();
    return _touchId;
}

// ---- Built-in commands ----------------------------------------------------------------------------------

void Console::createCommandAllocator()
{
    addCommand({"allocator", "Display allocator diagnostics for all allocators. Args: [-h | help | ]",
                [this](int fd, std::string_view args) { commandAllocator(fd, args); }});
}

void Console::createCommandConfig()
{
    addCommand({"config", "Print the Configuration object. Args: [-h | help | ]",
                [this](int fd, std::string_view args) { commandConfig(fd, args); }});
}

void Console::createCommandDebugMsg()
{
    addCommand(
        {"debugmsg",
         "Whether or not to forward the debug messages on the console. Args: [-h | help | on | off | ]",
         [this](int fd, std::string_view args) { commandDebugMsg(fd, args); }});
    auto onOff = [this](int fd, std::string_view args) { commandDebugMsgSubCommandOnOff(fd, args); };
    addSubCommand("debugmsg", {"on", "enable debug logging", onOff});
    addSubCommand("debugmsg", {"off", "disable debug logging", onOff});
}

void Console::createCommandDirector()
{
    addCommand({"director", "director commands, type -h or [director help] to list supported directives"});
    addSubCommand("director",
                  {"pause",
                   "pause all scheduled timers, the draw rate will be 4 FPS to reduce CPU consumption",
                   [this](int fd, std::string_view args) { commandDirectorSubCommandPause(fd, args); }});
    addSubCommand("director",
                  {"resume", "resume all scheduled timers",
                   [this](int fd, std::string_view args) { commandDirectorSubCommandResume(fd, args); }});
    addSubCommand("director",
                  {"stop", "Stops the animation. Nothing will be drawn.",
                   [this](int fd, std::string_view args) { commandDirectorSubCommandStop(fd, args); }});
    addSubCommand(
        "director",
        {"start",
         "Restart the animation again, Call this function only if [director stop] was called earlier",
         [this](int fd, std::string_view args) { commandDirectorSubCommandStart(fd, args); }});
    addSubCommand("director", {"end", "exit this app.", [this](int fd, std::string_view args) {
                                   commandDirectorSubCommandEnd(fd, args);
                               }});
}

void Console::createCommandExit()
{
    addCommand({"exit", "Close connection to the console. Args: [-h | help | ]",
                [this](int fd, std::string_view args) { commandExit(fd, args); }});
}

void Console::createCommandFileUtils()
{
    addCommand({"fileutils", "Flush or print the FileUtils info. Args: [-h | help | flush | ]",
                [this](int fd, std::string_view args) { commandFileUtils(fd, args); }});
    addSubCommand("fileutils",
                  {"flush", "Purges the file searching cache.",
                   [this](int fd, std::string_view args) { commandFileUtilsSubCommandFlush(fd, args); }});
}

void Console::createCommandFps()
{
    addCommand({"fps", "Turn on / off the FPS. Args: [-h | help | on | off | ]",
                [this](int fd, std::string_view args) { commandFps(fd, args); }});
    auto onOff = [this](int fd, std::string_view args) { commandFpsSubCommandOnOff(fd, args); };
    addSubCommand("fps", {"on", "Display the FPS on the bottom-left corner.", onOff});
    addSubCommand("fps", {"off", "Hide the FPS on the bottom-left corner.", onOff});
}

void Console::createCommandHelp()
{
    addCommand({"help", "Print this message. Args: [ ]",
                [this](int fd, std::string_view args) { commandHelp(fd, args); }});
}

void Console::createCommandProjection()
{
    addCommand({"projection", "Change or print the current projection. Args: [-h | help | 2d | 3d | ]",
                [this](int fd, std::string_view args) { commandProjection(fd, args); }});
    addSubCommand("projection",
                  {"2d", "sets a 2D projection (orthogonal projection).",
                   [this](int fd, std::string_view args) { commandProjectionSubCommand2d(fd, args); }});
    addSubCommand("projection",
                  {"3d", "sets a 3D projection with a fovy=60, znear=0.5f and zfar=1500.",
                   [this](int fd, std::string_view args) { commandProjectionSubCommand3d(fd, args); }});
}

void Console::createCommandResolution()
{
    addCommand(
        {"resolution",
         "Change or print the window resolution. Args: [-h | help | width height resolution_policy | ]",
         [this](int fd, std::string_view args) { commandResolution(fd, args); }});
    addSubCommand("resolution", {"", "", [this](int fd, std::string_view args) {
                                     commandResolutionSubCommandEmpty(fd, args);
                                 }});
}

void Console::createCommandSceneGraph()
{
    addCommand({"scenegraph", "Print the scene graph",
                [this](int fd, std::string_view args) { commandSceneGraph(fd, args); }});
}

void Console::createCommandTexture()
{
    addCommand({"texture", "Flush or print the TextureCache info. Args: [-h | help | flush | ] ",
                [this](int fd, std::string_view args) { commandTextures(fd, args); }});
    addSubCommand("texture",
                  {"flush", "Purges the dictionary of loaded textures.",
                   [this](int fd, std::string_view args) { commandTexturesSubCommandFlush(fd, args); }});
}

void Console::createCommandTouch()
{
    addCommand(
        {"touch", "simulate touch event via console, type -h or [touch help] to list supported directives"});
    addSubCommand("touch", {"tap", "touch tap x y: simulate touch tap at (x,y).",
                            [this](int fd, std::string_view args) { commandTouchSubCommandTap(fd, args); }});
    addSubCommand("touch",
                  {"swipe", "touch swipe x1 y1 x2 y2: simulate touch swipe from (x1,y1) to (x2,y2).",
                   [this](int fd, std::string_view args) { commandTouchSubCommandSwipe(fd, args); }});
}

void Console::createCommandUpload()
{
    addCommand({"upload", "upload file. Args: [filename base64_encoded_data]",
                [this](int fd, std::string_view) { commandUpload(fd); }});
}

void Console::createCommandVersion()
{
    addCommand({"version", "print version string ",
                [this](int fd, std::string_view args) { commandVersion(fd, args); }});
}

// ---- Handlers -------------------------------------------------------------------------------------------

void Console::commandAllocator(int fd, std::string_view)
{
    sendFormatted(
        fd, "allocator diagnostics not available. KILN_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in "
            "klConfig\n");
}

void Console::commandConfig(int fd, std::string_view)
{
    queue(
        [fd]()
        {
            sendFormatted(fd, "%s", Configuration::getInstance()->getInfo().c_str());
            sendPrompt(fd);
        });
}

void Console::commandDebugMsg(int fd, std::string_view)
{
    sendFormatted(fd, "Debug message is: %s\n", _isDebugMessages ? "on" : "off");
}

void Console::commandDebugMsgSubCommandOnOff(int, std::string_view args)
{
    _isDebugMessages = args == "on";
}

void Console::commandDirectorSubCommandPause(int, std::string_view)
{
    queue([]() { Director::getInstance()->pause(); });
}

void Console::commandDirectorSubCommandResume(int, std::string_view)
{
    queue([]() { Director::getInstance()->resume(); });
}

void Console::commandDirectorSubCommandStop(int, std::string_view)
{
    queue([]() { Director::getInstance()->stopAnimation(); });
}

void Console::commandDirectorSubCommandStart(int, std::string_view)
{
    queue([]() { Director::getInstance()->startAnimation(); });
}

void Console::commandDirectorSubCommandEnd(int, std::string_view)
{
    queue([]() { Director::getInstance()->end(); });
}

void Console::commandExit(int fd, std::string_view)
{
    if (fd >= 0 && fd < FD_SETSIZE)
    {
        FD_CLR(fd, &_read_set);
    }
    _fds.erase(std::remove(_fds.begin(), _fds.end(), fd), _fds.end());
    ::close(fd);
}

void Console::commandFileUtils(int fd, std::string_view)
{
    queue(
        [fd]()
        {
            FileUtils* fileUtils = FileUtils::getInstance();
            if (fileUtils == nullptr)
            {
                sendPrompt(fd);
                return;
            }
            sendFormatted(fd, "\nSearch Paths:\n");
            for (const std::string& path : fileUtils->getSearchPaths())
            {
                sendFormatted(fd, "%s\n", path.c_str());
            }
            sendFormatted(fd, "\nWritable Path:\n");
            sendFormatted(fd, "%s\n", fileUtils->getWritablePath().c_str());
            sendFormatted(fd, "\nFull Path Cache:\n");
            for (const auto& [name, fullPath] : fileUtils->getFullPathCache())
            {
                sendFormatted(fd, "%s -> %s\n", name.c_str(), fullPath.c_str());
            }
            sendPrompt(fd);
        });
}

void Console::commandFileUtilsSubCommandFlush(int, std::string_view)
{
    queue(
        []()
        {
            if (FileUtils* fileUtils = FileUtils::getInstance())
            {
                fileUtils->clearPathCaches();
            }
        });
}

void Console::commandFps(int fd, std::string_view)
{
    queue(
        [fd]()
        {
            sendFormatted(fd, "FPS is: %s\n", Director::getInstance()->isDisplayStats() ? "on" : "off");
            sendPrompt(fd);
        });
}

void Console::commandFpsSubCommandOnOff(int, std::string_view args)
{
    const bool state = args == "on";
    queue([state]() { Director::getInstance()->setStatsDisplay(state); });
}

void Console::commandHelp(int fd, std::string_view)
{
    sendCommandList(fd, _commands, "\nAvailable commands:\n");
}

void Console::commandProjection(int fd, std::string_view)
{
    queue(
        [fd]()
        {
            const char* text = "unknown";
            switch (Director::getInstance()->getProjection())
            {
            case Director::Projection::_2D:
                text = "2d";
                break;
            case Director::Projection::_3D:
                text = "3d";
                break;
            case Director::Projection::CUSTOM:
                text = "custom";
                break;
            }
            sendFormatted(fd, "Current projection: %s\n", text);
            sendPrompt(fd);
        });
}

void Console::commandProjectionSubCommand2d(int, std::string_view)
{
    queue([]() { Director::getInstance()->setProjection(Director::Projection::_2D); });
}

void Console::commandProjectionSubCommand3d(int, std::string_view)
{
    queue([]() { Director::getInstance()->setProjection(Director::Projection::_3D); });
}

void Console::commandResolution(int, std::string_view args)
{
    std::istringstream stream{std::string(args)};
    stream.imbue(std::locale::classic());
    const float width = readFloatToken(stream);
    const float height = readFloatToken(stream);
    const int policy = readIntToken(stream);
    queue(
        [width, height, policy]()
        {
            if (GLView* view = Director::getInstance()->getOpenGLView())
            {
                view->setDesignResolutionSize(width, height, policy);
            }
        });
}

void Console::commandResolutionSubCommandEmpty(int fd, std::string_view)
{
    queue(
        [fd]()
        {
            Director* director = Director::getInstance();
            const Size points = director->getWinSize();
            const Size pixels = director->getWinSizeInPixels();
            GLView* view = director->getOpenGLView();
            const Size design = view != nullptr ? view->getDesignResolutionSize() : Size::ZERO;
            const int policy = view != nullptr ? view->getResolutionPolicy() : 0;
            const Rect visible = view != nullptr ? view->getVisibleRect() : Rect();
            sendFormatted(fd,
                          "Window size:\n"
                          "\t%d x %d (points)\n"
                          "\t%d x %d (pixels)\n"
                          "\t%d x %d (design resolution)\n"
                          "Resolution Policy: %d\n"
                          "Visible Rect:\n"
                          "\torigin: %d x %d\n"
                          "\tsize: %d x %d\n",
                          truncatedInt(points.width), truncatedInt(points.height), truncatedInt(pixels.width),
                          truncatedInt(pixels.height), truncatedInt(design.width),
                          truncatedInt(design.height), policy, truncatedInt(visible.origin.x),
                          truncatedInt(visible.origin.y), truncatedInt(visible.size.width),
                          truncatedInt(visible.size.height));
            sendPrompt(fd);
        });
}

void Console::commandSceneGraph(int fd, std::string_view)
{
    queue(
        [fd]()
        {
            sendText(fd, "\n", 1);
            int total = 0;
            if (Scene* scene = Director::getInstance()->getRunningScene())
            {
                printSceneGraph(fd, scene, 0, total);
            }
            sendFormatted(fd, "Total Nodes: %d\n", total);
            sendPrompt(fd);
        });
}

void Console::commandTextures(int fd, std::string_view)
{
    queue(
        [fd]()
        {
            sendFormatted(fd, "%s", Director::getInstance()->getTextureCache()->getDebugInfo().c_str());
            sendPrompt(fd);
        });
}

void Console::commandTexturesSubCommandFlush(int, std::string_view)
{
    queue([]() { Director::getInstance()->getTextureCache()->removeAllTextures(); });
}

namespace
{
enum class SimulatedPhase
{
    BEGAN,
    MOVED,
    ENDED,
};

void simulateTouch(SimulatedPhase phase, std::intptr_t id, float x, float y)
{
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr)
    {
        return;
    }
    switch (phase)
    {
    case SimulatedPhase::BEGAN:
        view->handleTouchesBegin(1, &id, &x, &y);
        break;
    case SimulatedPhase::MOVED:
        view->handleTouchesMove(1, &id, &x, &y);
        break;
    case SimulatedPhase::ENDED:
        view->handleTouchesEnd(1, &id, &x, &y);
        break;
    }
}
} // namespace

void Console::commandTouchSubCommandTap(int fd, std::string_view args)
{
    std::vector<std::string> tokens;
    splitText(args, ' ', tokens);
    if (tokens.size() != 3 || !isFloatText(tokens[1]) || !isFloatText(tokens[2]))
    {
        sendFormatted(fd, "touch: invalid arguments.\n");
        return;
    }
    const float x = static_cast<float>(utils::atof(tokens[1].c_str()));
    const float y = static_cast<float>(utils::atof(tokens[2].c_str()));
    const std::intptr_t id = nextTouchId();
    queue(
        [id, x, y]()
        {
            simulateTouch(SimulatedPhase::BEGAN, id, x, y);
            simulateTouch(SimulatedPhase::ENDED, id, x, y);
        });
}

void Console::commandTouchSubCommandSwipe(int fd, std::string_view args)
{
    std::vector<std::string> tokens;
    splitText(args, ' ', tokens);
    bool valid = tokens.size() == 5;
    for (size_t i = 1; valid && i < 5; ++i)
    {
        valid = isFloatText(tokens[i]);
    }
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (valid)
    {
        x1 = static_cast<float>(utils::atof(tokens[1].c_str()));
        y1 = static_cast<float>(utils::atof(tokens[2].c_str()));
        x2 = static_cast<float>(utils::atof(tokens[3].c_str()));
        y2 = static_cast<float>(utils::atof(tokens[4].c_str()));
        const float reach = std::max(std::fabs(x1 - x2), std::fabs(y1 - y2));
        valid = std::isfinite(reach) && reach <= kMaxSwipeSteps;
    }
    if (!valid)
    {
        sendFormatted(fd, "touch: invalid arguments.\n");
        return;
    }

    const std::intptr_t id = nextTouchId();
    queue([id, x1, y1]() { simulateTouch(SimulatedPhase::BEGAN, id, x1, y1); });

    // Each step covers what is left of the other axis divided by the steps left, so the points stay on
    // the line from the start to the end.
    float dx = std::fabs(x1 - x2);
    float dy = std::fabs(y1 - y2);
    float x = x1;
    float y = y1;
    if (dx > dy)
    {
        while (dx > 1)
        {
            if (x1 < x2)
            {
                x += 1;
            }
            if (x1 > x2)
            {
                x -= 1;
            }
            if (y1 < y2)
            {
                y += std::fabs(y2 - y) / dx;
            }
            if (y1 > y2)
            {
                y -= std::fabs(y2 - y) / dx;
            }
            queue([id, x, y]() { simulateTouch(SimulatedPhase::MOVED, id, x, y); });
            dx -= 1;
        }
    }
    else
    {
        while (dy > 1)
        {
            if (x1 < x2)
            {
                x += std::fabs(x2 - x) / dy;
            }
            if (x1 > x2)
            {
                x -= std::fabs(x2 - x) / dy;
            }
            if (y1 < y2)
            {
                y += 1;
            }
            if (y1 > y2)
            {
                y -= 1;
            }
            queue([id, x, y]() { simulateTouch(SimulatedPhase::MOVED, id, x, y); });
            dy -= 1;
        }
    }
    queue([id, x2, y2]() { simulateTouch(SimulatedPhase::ENDED, id, x2, y2); });
}

void Console::commandUpload(int fd)
{
    std::string name;
    for (int attempts = 0; attempts < 511; ++attempts)
    {
        char c = 0;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n == 1)
        {
            if (c == ' ')
            {
                break;
            }
            if (isForbiddenNameChar(c))
            {
                sendFormatted(fd, "upload: invalid file name!\n");
                return;
            }
            name += c;
        }
        else if (n < 0 && errno == EINTR)
        {
            continue;
        }
        else
        {
            break;
        }
    }
    // The file stays inside the writable folder: no folder names of its own.
    if (name == "." || name == "..")
    {
        sendFormatted(fd, "upload: invalid file name!\n");
        return;
    }

    FileUtils* fileUtils = FileUtils::getInstance();
    if (_writablePath.empty() && fileUtils != nullptr)
    {
        _writablePath = fileUtils->getWritablePath();
    }
    std::unique_ptr<FileStream> stream;
    if (fileUtils != nullptr && !_writablePath.empty())
    {
        stream = fileUtils->openFileStream(_writablePath + name, FileStream::Mode::WRITE);
    }
    if (!stream)
    {
        sendFormatted(fd, "can't create file!\n");
        return;
    }

    while (true)
    {
        char group[4] = {'=', '=', '=', '='};
        bool stop = false;
        for (int i = 0; i < 4; ++i)
        {
            char c = 0;
            const ssize_t n = ::recv(fd, &c, 1, 0);
            if (n == 1)
            {
                if (c == '\n')
                {
                    stop = true;
                    break;
                }
                group[i] = c;
            }
            else if (n < 0 && errno == EINTR)
            {
                // Decoded with what arrived, the rest padding.
                break;
            }
            else
            {
                stop = true;
                break;
            }
        }
        if (stop)
        {
            break;
        }
        unsigned char* raw = nullptr;
        const size_t length = base64Decode(group, 4, &raw);
        const MallocPtr<unsigned char> decoded(raw);
        if (decoded != nullptr && length > 0)
        {
            stream->write(decoded.get(), static_cast<std::uint32_t>(length));
        }
    }
    stream->close();
}

void Console::commandVersion(int fd, std::string_view)
{
    sendFormatted(fd, "%s\n", kilnVersion());
}

} // namespace kiln
