#pragma once
// Everything the richlabel library exports: the RTF reader and writer and
// the formatted text display object with its record.
#include "richlabel/rtf.h"
