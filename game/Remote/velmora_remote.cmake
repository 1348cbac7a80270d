# The server clock the model reads.
velmora_library(velmora_remote INTERFACE DEPS velmora_base qeth_system qeth_scheduler)
