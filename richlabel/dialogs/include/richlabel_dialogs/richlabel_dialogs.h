#pragma once
// Qt side of the formatted text object: QTextDocument conversion and the
// "Text Format" dialog.
#include "richlabel_dialogs/rtf_qt.h"
#include "richlabel_dialogs/text_format_dialog.h"
