# The first-scene example of the README: a sprite and a label, drawn headless into a PNG.
velmora_program(velmora_hello SOURCES main.cpp DEPS kiln_startup kiln_2d)
