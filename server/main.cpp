/*
 * Hands the command line to ServerMain::run and returns its result as the exit code.
 */
#include "server/core/ServerMain.h"

int main(int argc, char** argv) { return server::ServerMain::run(argc, argv); }
