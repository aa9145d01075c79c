#pragma once
// What a run without a player ends by saying of the driving scene it stopped on: how far the run
// got and whether it is over, with its kills and cash. Nothing for any other scene.
#include <string>

#include "platform/core/scene.h"

std::string describeRun(const rr::Scene& scene);
