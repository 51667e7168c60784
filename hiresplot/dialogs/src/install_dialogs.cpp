/*
 * Registers a format dialog for each high-resolution display type. The shared line type picks the
 * chart dialog or the scan-line dialog from the object's actual class.
 */
#include "hiresplot_dialogs/hiresplot_dialogs.h"
#include "plotkit/format_dialog_registry.h"
#include "plotkit_dialogs/format_dialogs.h"

void hiresplot::InstallHiresplotDialogs() {
    using plotkit::RegisterFormatDialog;
    RegisterFormatDialog(kDisplayHPF, &HPFFormatDialog);
    RegisterFormatDialog(kDisplayHODF, &HODFFormatDialog);
    RegisterFormatDialog(kDisplayHIPF, &HIPFFormatDialog);
    // Both charts report type 5.
    RegisterFormatDialog(kDisplayLine, [](CDisplayStructure& object) {
        // The chart class is tried first. An object that is neither class gets no dialog, and 0 is
        // returned.
        if (auto* chart = dynamic_cast<CHSLDisplay*>(&object))
            return ChartFormatDialog(*chart);
        if (auto* line = dynamic_cast<CScanLine*>(&object))
            return plotkit::ScanLineFormatDialog(*line);
        return 0;
    });
}
