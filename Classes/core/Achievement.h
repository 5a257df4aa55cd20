#pragma once

#include "common/Achievement.h"
