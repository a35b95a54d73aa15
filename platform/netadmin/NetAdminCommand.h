// The helper's command line: parses argv, makes the one change it asks for
// through NetPolicy, and gives the exit code that carries the result.
#pragma once

int NetAdminCommand(int argc, char** argv);
