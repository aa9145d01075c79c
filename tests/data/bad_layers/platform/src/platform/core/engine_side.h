#pragma once
#include "hud/Hud.h"
