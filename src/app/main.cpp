/*
 * Passes the arguments to Program::main, whose result becomes the exit code.
 */
#include "app/Program.h"

int main(int argc, char** argv) { return nv::Program::main(argc, argv); }
