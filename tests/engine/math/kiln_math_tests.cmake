velmora_tests(kiln_math_tests SOURCES MathTests.cpp DEPS kiln_math)
