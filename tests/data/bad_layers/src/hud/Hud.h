#pragma once
#include "gameplay/Car.h"
