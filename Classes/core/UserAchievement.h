#pragma once

#include "common/UserAchievement.h"
