#pragma once

// The release check of the test programs: every test program that may open a play-through links it. It
// turns the watch over released compositions on when the program starts, and when a test has ended (its
// fixture gone, with whatever the test held) it fails the test for each service a released composition
// owned that is still alive: a reference cycle holds it.

namespace Velmora::Testing
{

// Fails the current test once for each watched service still alive, naming it and its composition; the
// watch forgets them.
void ExpectReleasedServicesGone();

} // namespace Velmora::Testing
