/*
 * Answers screen and device queries from one shared, editable set of values and counts each query.
 * Reading or changing the values through screenAnswers() is not counted, nor is queryCount()
 * itself.
 */
#include "platform/uiscreen/Screen.h"

#include <atomic>

namespace platform::uiscreen
{

namespace
{
std::atomic<int> s_queries{0};
}

ScreenAnswers& screenAnswers()
{
    static ScreenAnswers answers;
    return answers;
}

void resetScreenAnswers()
{
    // Assigns in place, so references obtained earlier from screenAnswers() stay valid and see the
    // defaults.
    screenAnswers() = ScreenAnswers{};
    s_queries = 0;
}

bool mainScreenAnswersScale()
{
    ++s_queries;
    return screenAnswers().answersScale;
}

double mainScreenScale()
{
    ++s_queries;
    return screenAnswers().scale;
}

Idiom currentDeviceIdiom()
{
    ++s_queries;
    return screenAnswers().idiom;
}

Orientation interfaceOrientation()
{
    ++s_queries;
    return screenAnswers().orientation;
}

int currentDeviceSystemVersion()
{
    ++s_queries;
    return screenAnswers().systemVersion;
}

int queryCount()
{
    return s_queries;
}

} // namespace platform::uiscreen
