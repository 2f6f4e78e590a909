/*
 * Hands the whole program to runSerialProgram, whose result becomes the exit status.
 */
#include "serial/SerialProgram.h"

int main(int argc, char** argv) { return runSerialProgram(argc, argv); }
