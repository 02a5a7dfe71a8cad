// Process entry. There are no command-line options: the arguments and the
// environment are not read.
#include "startup/startup.h"

int main() { kalvento_main(); }
