#pragma once

// Number of global operator new calls so far in this program.
long long CountedAllocations();
