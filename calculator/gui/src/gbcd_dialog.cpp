// "Grain Boundary Character Distribution Calculation": boundaries between
// two grains drawn from the ODF.
#include "commands.h"
#include "gbcd_dialogs.h"
#include "profile_keys.h"

namespace quelta {

GBCDDialog::GBCDDialog(QWidget* parent)
    : GBCDPairDialogBase(parent, "gbcdDialog", "Grain Boundary Character Distribution Calculation",
                         calcjobs::GBCDMode::kPairs,
                         {kGBCDPairs, kGBCDCSL, kGBCDFileName, kGBCDHelpFile}) {
    Finish();
}

} // namespace quelta
