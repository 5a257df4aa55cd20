#pragma once

#include "common/Item.h"
