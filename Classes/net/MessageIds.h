#pragma once

#include "common/MessageIds.h"
