#pragma once

// Shared by every fuzz target: the environment of the tests (time zone and
// locale) and a check that turns a broken promise into a crash libFuzzer keeps.

// Stops the run with `what` when `condition` is false.
void require(bool condition, const char *what);
