#pragma once

#include "common/GameType.h"
