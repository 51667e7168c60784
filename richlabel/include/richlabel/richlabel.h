#pragma once
// Everything the richlabel library exports: the RTF reader and writer, the
// formatted text object's record and the object itself.
#include "richlabel/rtf.h"
#include "richlabel/text_info.h"
#include "richlabel/text_structure.h"
