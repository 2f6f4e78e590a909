/*
 * Starts the LAN program; runLanProgram does all the work and gives the exit code.
 */
#include "lan/LanProgram.h"

int main(int argc, char** argv) { return runLanProgram(argc, argv); }
