/*
 * Drives the debug console through one end of a local socket pair and checks the exact bytes that
 * arrive at the other. The first tests call the static send, listing and text helpers; the command
 * tests use a Console of their own and run no frame. The director tests feed lines to the running
 * director's console and then run a frame, which does the work a command has queued. The upload
 * tests put the file's data into the socket before the command runs. Reading drains the socket, so
 * an expectation covers what was sent since the last read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Console.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Two connected descriptors: the console writes to `console`, the test reads from `peer`.
struct Connection
{
    // The socket type decides what a test can see: a stream joins everything that is pending,
    // while SOCK_SEQPACKET keeps each send apart. If no pair can be made, both descriptors stay -1
    // and the destructor closes nothing.
    explicit Connection(int type = SOCK_STREAM)
    {
        int fds[2];
        if (::socketpair(AF_UNIX, type, 0, fds) == 0)
        {
            // Only the test's end becomes non-blocking, because received() reads until nothing is
            // left and would otherwise wait for more. The console's end keeps its blocking mode.
            console = fds[0];
            peer = fds[1];
            ::fcntl(peer, F_SETFL, ::fcntl(peer, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Connection()
    {
        // A test in which the console closes its own end has to set this to -1 first; otherwise
        // the number is closed twice and may belong to another descriptor by then.
        if (console >= 0)
        {
            ::close(console);
        }
        if (peer >= 0)
        {
            ::close(peer);
        }
    }
    std::string received() const
    {
        // The loop ends when recv gives 0 (the other end is closed) or -1 (nothing is waiting), so
        // an empty result means that nothing has been sent since the last call.
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(peer, buffer, sizeof(buffer), 0)) > 0)
        {
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }
    void write(const std::string& text) const
    {
        // A failed assertion leaves only this function, not the test that called it; ASSERT_EQ
        // also requires the function to return void.
        ASSERT_EQ(::send(peer, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    }

    int console = -1;
    int peer = -1;
};

TEST(ConsoleSendTest, GuardedSendRefusesThePromptAndSendsInPieces)
{
    // Packets keep their boundaries, so the sizes read back further down show where the console
    // cut the text.
    Connection connection(SOCK_SEQPACKET);
    ::testing::internal::CaptureStderr();
    // Exactly the two prompt characters are refused, with 0 as the result and a message on stderr.
    // A longer text that merely begins with them passes, as "> x" does below.
    EXPECT_EQ(Console::sendText(connection.console, "> ", 2), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "bad parameter error: a buffer is the prompt string.\n");
    // An empty text must not produce a packet either: a packet of length 0 would make the reading
    // loop below stop before its first piece.
    EXPECT_EQ(Console::sendText(connection.console, "", 0), 0);
    EXPECT_EQ(Console::sendText(connection.console, "> x", 3), 3);

    const std::string long_text(1300, 'a');
    EXPECT_EQ(Console::sendText(connection.console, long_text), 1300);
    std::vector<ssize_t> pieces;
    // Larger than the whole 1300-byte text, so a cut seen in the sizes comes from the console and
    // not from this buffer.
    char buffer[2048];
    ssize_t n = 0;
    while ((n = ::recv(connection.peer, buffer, sizeof(buffer), 0)) > 0)
    {
        pieces.push_back(n);
    }
    // The 3 is "> x"; the long text arrives as 512 + 512 + 276 = 1300 bytes. The refused prompt
    // and the empty text leave no entry.
    EXPECT_THAT(pieces, ElementsAre(3, 512, 512, 276));
}

TEST(ConsoleSendTest, FormattedSendCutsLongOutput)
{
    Connection connection;
    const std::string huge(20000, 'b');
    // The result counts the bytes sent after the cut, not the 20000 that the format would produce.
    // Nothing reads until the call has returned, so the cut text has to fit into the socket's
    // buffer.
    const int sent = Console::sendFormatted(connection.console, "%s", huge.c_str());
    EXPECT_EQ(sent, 16385);
    EXPECT_EQ(connection.received().size(), 16385u);
}

TEST(ConsoleSendTest, PrintWritesOneFlushedLine)
{
    ::testing::internal::CaptureStdout();
    print("%s=%d", "frames", 3);
    // print adds a line end even to a text that already has one, hence the empty line in the
    // expected output.
    print("%s\n", "report");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "frames=3\nreport\n\n");
}

TEST(ConsoleSendTest, HelpListingAlignsByNameLength)
{
    Connection connection;
    Console::CommandMap commands;
    // One name for each number of padding tabs from three down to none, and one command without a
    // help text.
    for (const auto& [name, help] :
         std::vector<std::pair<std::string, std::string>>{{"fps", "three"},
                                                          {"scenegraph", "ten"},
                                                          {std::string(16, 'x'), "sixteen"},
                                                          {std::string(24, 'y'), "long"},
                                                          {"hidden", ""}})
    {
        commands.emplace(name, std::make_unique<Console::Command>(name, help));
    }
    Console::sendCommandList(connection.console, commands, "title\n");
    const std::string text = connection.received();
    EXPECT_EQ(text.rfind("title\n", 0), 0u);
    // With tab stops every 8 columns a name starts at column 8 and its help at column 32. "fps"
    // ends at 11 and needs three tabs (16, 24, 32), "scenegraph" ends at 18 and needs two, 16
    // letters end at 24 and need one, and 24 letters end at 32 and need none.
    EXPECT_THAT(text, HasSubstr("\tfps\t\t\tthree\n"));
    EXPECT_THAT(text, HasSubstr("\tscenegraph\t\tten\n"));
    EXPECT_THAT(text, HasSubstr("\t" + std::string(16, 'x') + "\tsixteen\n"));
    EXPECT_THAT(text, HasSubstr("\t" + std::string(24, 'y') + "long\n"));
    // An empty help text keeps a command out of the listing.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("hidden")));
}

TEST(ConsoleTextTest, SplittingAndNumberTests)
{
    // Two separators in a row give an empty token, a separator at the end gives none, and an empty
    // text gives an empty list. Commands that count their arguments notice the difference: the tap
    // test below refuses a doubled space.
    const struct
    {
        const char* text;
        std::vector<std::string> tokens;
    } splits[] = {{"one  two three", {"one", "", "two", "three"}},
                  {"one two three ", {"one", "two", "three"}},
                  {"", {}},
                  {"tap 1 2", {"tap", "1", "2"}}};
    for (const auto& c : splits)
    {
        // A new list for each case, so the result does not depend on whether splitText empties the
        // list it is given.
        std::vector<std::string> tokens;
        Console::splitText(c.text, ' ', tokens);
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }

    // The whole text has to be the number. A sign, a fraction and an exponent are accepted; a
    // leading space, a trailing letter and an empty text are not.
    const struct
    {
        const char* text;
        bool number;
    } numbers[] = {{"12", true},  {"-3.5", true}, {"1e3", true}, {"", false},
                   {" 1", false}, {"1a", false},  {"abc", false}};
    for (const auto& c : numbers)
    {
        EXPECT_EQ(Console::isFloatText(c.text), c.number) << c.text;
    }
}

TEST(ConsoleCommandTest, CommandsReplaceAndCopyDeeply)
{
    Console console;
    std::string ran;
    Console::Command grouped("group", "a group");
    grouped.addSubCommand(
        {"sub", "a sub", [&](int, std::string_view args) { ran = "sub:" + std::string(args); }});
    // Copied before the subcommand is removed from the source, so finding it in the copy shows
    // that the two do not share their subcommands.
    Console::Command copy = grouped;
    grouped.delSubCommand("sub");
    ASSERT_NE(copy.getSubCommand("sub"), nullptr) << "copies own their subcommands";

    console.addCommand(copy);
    Connection connection;
    EXPECT_TRUE(console.performCommand(connection.console, "group sub 1 2"));
    // The callback gets the line without the group's name but with the subcommand's own: "group
    // sub 1 2" arrives as "sub 1 2".
    EXPECT_EQ(ran, "sub:sub 1 2");

    // Adding a command under a name in use replaces the old one together with its subcommands.
    // "sub" is then an ordinary argument and goes to the new command's own callback.
    console.addCommand(
        {"group", "replaced", [&](int, std::string_view args) { ran = "own:" + std::string(args); }});
    EXPECT_TRUE(console.getCommand("group")->getSubCommands().empty());
    console.performCommand(connection.console, "group sub");
    EXPECT_EQ(ran, "own:sub");
    EXPECT_FALSE(console.performCommand(connection.console, "nosuch"));

    // Adding a subcommand to an unknown command does not create that command.
    console.addSubCommand("nosuch", {"x", "y"});
    EXPECT_EQ(console.getCommand("nosuch"), nullptr);
    EXPECT_EQ(console.getCommandSeparator(), '|');
}

TEST(ConsoleCommandTest, BuiltInCommandsAnswerAtOnce)
{
    Console console;
    Connection connection;
    // This test runs no frame, so whatever is read back was sent during performCommand itself.
    console.performCommand(connection.console, "help");
    const std::string help = connection.received();
    for (const char* line :
         {"\tallocator\t\tDisplay allocator diagnostics for all allocators. Args: [-h | help | ]\n",
          "\tconfig\t\t\tPrint the Configuration object. Args: [-h | help | ]\n",
          "\tdebugmsg\t\tWhether or not to forward the debug messages on the console. Args: [-h | help | on "
          "| off | ]\n",
          "\tdirector\t\tdirector commands, type -h or [director help] to list supported directives\n",
          "\texit\t\t\tClose connection to the console. Args: [-h | help | ]\n",
          "\tfileutils\t\tFlush or print the FileUtils info. Args: [-h | help | flush | ]\n",
          "\tfps\t\t\tTurn on / off the FPS. Args: [-h | help | on | off | ]\n",
          "\thelp\t\t\tPrint this message. Args: [ ]\n",
          "\tprojection\t\tChange or print the current projection. Args: [-h | help | 2d | 3d | ]\n",
          "\tresolution\t\tChange or print the window resolution. Args: [-h | help | width height "
          "resolution_policy | ]\n",
          "\tscenegraph\t\tPrint the scene graph\n",
          "\ttexture\t\t\tFlush or print the TextureCache info. Args: [-h | help | flush | ] \n",
          "\ttouch\t\t\tsimulate touch event via console, type -h or [touch help] to list supported "
          "directives\n",
          "\tupload\t\t\tupload file. Args: [filename base64_encoded_data]\n",
          "\tversion\t\t\tprint version string \n"})
    {
        EXPECT_THAT(help, HasSubstr(line));
    }
    // The substring checks above would not notice an additional command; the count does, and it
    // has to change along with the list of lines.
    EXPECT_EQ(console.getCommands().size(), 15u);

    console.performCommand(connection.console, "version");
    console.performCommand(connection.console, "allocator");
    EXPECT_EQ(connection.received(), "kiln-1.0.0-unknown\nallocator diagnostics not available. "
                                     "KILN_ENABLE_ALLOCATOR_DIAGNOSTICS must be set to 1 in klConfig\n");

    console.performCommand(connection.console, "debugmsg");
    console.performCommand(connection.console, "debugmsg on");
    console.performCommand(connection.console, "debugmsg");
    EXPECT_TRUE(console.isDebugMessages());
    // An argument that only begins with "on" does not count as on: it switches the messages off.
    // It does so silently, since the text read below holds just the two reports.
    console.performCommand(connection.console, "debugmsg on please");
    EXPECT_FALSE(console.isDebugMessages());
    EXPECT_EQ(connection.received(), "Debug message is: off\nDebug message is: on\n");
}

TEST(ConsoleCommandTest, ExitForgetsAndClosesTheConnection)
{
    Console console;
    Connection connection;
    // Added twice on purpose: one exit must leave no entry for the descriptor.
    console.addConnectedDescriptor(connection.console);
    console.addConnectedDescriptor(connection.console);
    console.performCommand(connection.console, "exit");
    EXPECT_TRUE(console.getConnectedDescriptors().empty());
    char c = 0;
    // A result of 0 is the orderly end of the connection; a connection still open with nothing to
    // read would give -1.
    EXPECT_EQ(::recv(connection.peer, &c, 1, 0), 0) << "the peer sees the end of the connection";
    // The exit command has closed this descriptor, so the destructor must not close it again.
    connection.console = -1;
}

// A view that records the touches handed to it.
class TouchRecordingView : public RecordingView
{
public:
    // Without a log the base class records neither polls nor swaps.
    TouchRecordingView() : RecordingView(nullptr) {}
    using RecordingView::handleTouchesMove;
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]) override
    {
        record("began", num, ids, xs, ys);
    }
    // Overriding one overload hides others of the same name in the base class; the using
    // declaration above keeps them callable on this type.
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]) override
    {
        record("moved", num, ids, xs, ys);
    }
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]) override
    {
        record("ended", num, ids, xs, ys);
    }
    std::vector<std::string> touches;
    std::vector<intptr_t> touchIds;

private:
    void record(const char* phase, int num, const intptr_t id[], const float xs[], const float ys[])
    {
        // The lists hold one entry per call, so a call with several touches would lose data; the
        // check also guards the reads of element 0. The two lists grow in step, and %g prints 10
        // and 20.5 without trailing zeros.
        ASSERT_EQ(num, 1);
        touches.push_back(StringUtils::format("%s %g %g", phase, xs[0], ys[0]));
        touchIds.push_back(id[0]);
    }
};

// Runs the director's own console against a live scheduler and a view that records touches. Work a
// command queues stays pending until a frame runs.
class ConsoleDirectorTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director = startDirector(false);
        touchView = new TouchRecordingView();
        // The temporary adopts the reference from new and drops it at the end of the statement.
        // From then on the engine keeps the view alive, and touchView is a plain pointer that is
        // good only while the view is attached.
        attachView(RefPtr<GLView>::adopt(touchView).get(), 960, 640, ResolutionPolicy::FIXED_WIDTH);
        console = director->getConsole();
    }

    // Runs one frame between the command and the read, so the result includes answers given from
    // the queue. Tests that look at the state before the frame call performCommand themselves.
    std::string run(const std::string& line)
    {
        console->performCommand(connection.console, line);
        director->mainLoop(0.01f);
        return connection.received();
    }

    size_t queued() const { return director->getScheduler()->getMainThreadQueue()->size(); }

    Director* director = nullptr;
    Console* console = nullptr;
    TouchRecordingView* touchView = nullptr;
    Connection connection;
};

TEST_F(ConsoleDirectorTest, QueuedReportsAnswerFromTheMainThread)
{
    console->performCommand(connection.console, "projection");
    EXPECT_EQ(connection.received(), "") << "queued for the main thread";
    director->mainLoop(0.01f);
    // The queued answer ends with the prompt, unlike the answers given at once in the tests above.
    EXPECT_EQ(connection.received(), "Current projection: 3d\n> ");

    run("projection 2d");
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
    director->setProjection(Director::Projection::CUSTOM);
    EXPECT_EQ(run("projection"), "Current projection: custom\n> ");

    EXPECT_EQ(run("fps"), "FPS is: off\n> ");
    run("fps on");
    EXPECT_TRUE(director->isDisplayStats());

    // The policy is reported as a number; 4 belongs to FIXED_WIDTH, with which SetUp attached the
    // view.
    EXPECT_EQ(run("resolution"),
              "Window size:\n\t960 x 640 (points)\n\t960 x 640 (pixels)\n\t960 x 640 (design "
              "resolution)\nResolution Policy: 4\nVisible Rect:\n\torigin: 0 x 0\n\tsize: 960 x "
              "640\n> ");
    // The arguments are width, height and the number of the policy; sizes may have a fraction.
    run("resolution 480 320.5 1");
    EXPECT_EQ(director->getWinSize(), Size(480, 320.5f));
    run("resolution 0 oops");
    EXPECT_EQ(touchView->getResolutionPolicy(), 1) << "a zero size is ignored by the view";

    EXPECT_EQ(run("scenegraph"), "\nTotal Nodes: 0\n> ");
    Scene* scene = Scene::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    grandchild->setTag(7);
    child->addChild(grandchild);
    scene->addChild(child);
    director->runWithScene(scene);
    // runWithScene only names the next scene; a frame has to pass before the scene is running and
    // can be listed.
    director->mainLoop(0.01f);
    // The dashes give the depth: none for the scene, one for its camera and the child, two for the
    // grandchild with tag 7. That makes 4 nodes.
    EXPECT_EQ(run("scenegraph"), "\n <Scene | tag = -1>\n- <Node | Tag = -1\n- <Node | Tag = -1\n-- <Node | "
                                 "Tag = 7\nTotal Nodes: 4\n> ")
        << "the default camera comes first; node descriptions have no closing bracket";

    run("director pause");
    EXPECT_TRUE(director->isPaused());
    // Work for the main thread runs in the scheduler's update, which paused frames leave out, so
    // the director is resumed directly before the frame that runs the queued command.
    console->performCommand(connection.console, "director resume");
    EXPECT_EQ(queued(), 1u);
    director->resume();
    director->mainLoop(0.01f);
    EXPECT_FALSE(director->isPaused());
}

TEST_F(ConsoleDirectorTest, TapNeedsExactlyTwoNumbers)
{
    // One number too few, one too many, a word in place of a number, and a doubled space, whose
    // empty token spoils the count.
    for (const char* line : {"touch tap 1", "touch tap 1 2 3", "touch tap 1 x", "touch tap  1 2"})
    {
        console->performCommand(connection.console, line);
        // The refusal comes before any frame has run and leaves nothing in the queue.
        EXPECT_EQ(connection.received(), "touch: invalid arguments.\n") << line;
        EXPECT_EQ(queued(), 0u) << line;
    }
    run("touch tap 10 20.5");
    // Both phases are delivered within one frame, at the same point and with the same touch id.
    EXPECT_THAT(touchView->touches, ElementsAre("began 10 20.5", "ended 10 20.5"));
    EXPECT_THAT(touchView->touchIds,
                ElementsAre(console->getSimulatedTouchId(), console->getSimulatedTouchId()));
}

TEST_F(ConsoleDirectorTest, SwipeMovesOnePointAtATime)
{
    run("touch swipe 0 0 10 5");
    // The longer axis covers 10 points, so there are 9 moves between the begin and the end, 11
    // touches in all. Each move advances x by 1 and y by 5 / 10 = 0.5.
    ASSERT_EQ(touchView->touches.size(), 11u);
    EXPECT_EQ(touchView->touches.front(), "began 0 0");
    EXPECT_EQ(touchView->touches[1], "moved 1 0.5");
    EXPECT_EQ(touchView->touches[5], "moved 5 2.5");
    EXPECT_EQ(touchView->touches[9], "moved 9 4.5") << "the moves stay on the line to the end point";
    EXPECT_EQ(touchView->touches.back(), "ended 10 5");

    // Moves fall on whole points of the longer axis strictly before the end: a distance of 1 gives
    // none, 1.5 gives one and 2.5 gives two. The last case runs along x with 3 / 4 = 0.75 in y per
    // move; the first has no distance at all and must not divide by it.
    const struct
    {
        const char* line;
        std::vector<std::string> touches;
    } cases[] = {
        {"touch swipe 3 3 3 3", {"began 3 3", "ended 3 3"}},
        {"touch swipe 0 0 0 1", {"began 0 0", "ended 0 1"}},
        {"touch swipe 0 0 0 1.5", {"began 0 0", "moved 0 1", "ended 0 1.5"}},
        {"touch swipe 0 0 0 -2.5", {"began 0 0", "moved 0 -1", "moved 0 -2", "ended 0 -2.5"}},
        {"touch swipe 4 0 0 3", {"began 4 0", "moved 3 0.75", "moved 2 1.5", "moved 1 2.25", "ended 0 3"}}};
    for (const auto& c : cases)
    {
        touchView->touches.clear();
        run(c.line);
        EXPECT_EQ(touchView->touches, c.touches) << c.line;
    }

    // One number is absent in the first line and one is no number in the last. 1e30 is a valid
    // number, but with one move per point it would ask for about 1e30 moves.
    for (const char* line : {"touch swipe 0 0 1", "touch swipe 0 0 1e30 0", "touch swipe a 0 1 1"})
    {
        console->performCommand(connection.console, line);
        EXPECT_EQ(connection.received(), "touch: invalid arguments.\n") << line;
        EXPECT_EQ(queued(), 0u) << line;
    }
}

class ConsoleUploadTest : public ConsoleDirectorTest
{
protected:
    void SetUp() override
    {
        ConsoleDirectorTest::SetUp();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and it creates a
        // folder that no other run shares. A failure here keeps the test body from running.
        std::string pattern = (std::filesystem::temp_directory_path() / "kiln-console-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        FileUtils::getInstance()->setWritablePath(folder + "/");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        ConsoleDirectorTest::TearDown();
    }
    std::string upload(const std::string& rest)
    {
        // The command reads the file name and the data from the connection itself. They have to be
        // waiting already, because the test has a single thread and cannot send while the command
        // reads.
        connection.write(rest);
        console->performCommand(connection.console, "upload");
        return connection.received();
    }
    std::string folder;
};

TEST_F(ConsoleUploadTest, UploadWritesDecodedDataIntoTheWritableFolder)
{
    // A space ends the name and the line end finishes the data. "TWFu" decodes to "Man" and "IGlz"
    // to " is"; a successful upload sends no answer.
    EXPECT_EQ(upload("notes.txt TWFuIGlz\n"), "");
    std::ifstream file(folder + "/notes.txt", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "Man is");

    // "TQ==" is a full group that decodes to "M"; the two characters "TW" after it do not fill a
    // group of four.
    EXPECT_EQ(upload("short TQ==TW\n"), "") << "an incomplete last group is dropped";
    std::ifstream shortFile(folder + "/short", std::ios::binary);
    std::stringstream shortContent;
    shortContent << shortFile.rdbuf();
    EXPECT_EQ(shortContent.str(), "M");
}

TEST_F(ConsoleUploadTest, UnsafeNamesAreRefused)
{
    // Each name breaks the rule in its own way: a colon, a path that leads upwards, a subfolder,
    // the parent folder itself and a control character.
    for (const char* request :
         {"a:b data\n", "../escape TWFu\n", "dir/file TWFu\n", ".. TWFu\n", "tab\tname TWFu\n"})
    {
        connection.received();
        EXPECT_EQ(upload(request), "upload: invalid file name!\n") << request;
        // A refused request leaves its data unread at the console's end. It is removed here, or
        // the next upload would take it for the start of its own request; MSG_DONTWAIT avoids
        // waiting when nothing is left.
        char rest[64];
        (void)::recv(connection.console, rest, sizeof(rest), MSG_DONTWAIT);
    }
    // An empty name passes the name check and fails only when the file is opened, hence the
    // different answer.
    EXPECT_EQ(upload(" TWFu\n"), "can't create file!\n") << "an empty name is the folder itself";
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The place where "../escape" would have ended up.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path() / "escape"));
}

} // namespace
} // namespace kiln::testing
