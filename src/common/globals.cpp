/*
 * Defines the single shared m; static initialisers in other files cannot rely on it.
 */
#include "common/globals.h"

ProgramVariables m;
