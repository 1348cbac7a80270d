velmora_library(kiln_math SOURCES Vec.cpp Mat4.cpp Mat3.cpp Quaternion.cpp AffineTransform.cpp)
