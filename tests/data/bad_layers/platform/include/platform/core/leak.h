#pragma once
#include "platform/core/hidden.h"
