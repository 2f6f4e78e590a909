#pragma once
// Helpers of the browser core's tests: running a step as an ordinary user (root may read and
// remove anything, so refusals of the file system are tried in a child without its rights).

#include "tests/support/OrdinaryUser.h"
