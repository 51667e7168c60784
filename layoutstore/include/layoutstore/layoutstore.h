#pragma once
// Everything the layoutstore library exports: the viewer's layout document.
#include "layoutstore/lumeno_file.h"
