#pragma once
// The bodies of the calculation jobs as the window starts them: the GUI-free
// jobs of calcjobs, plus what the window adds (the RP error of each input
// pole figure after an ODF).
#include "calcjobs/coef_job.h"
#include "calcjobs/elastic_job.h"
#include "calcjobs/gbcd_job.h"
#include "calcjobs/magnetic_job.h"
#include "calcjobs/recalc_jobs.h"
#include "dataformats/odf.h"
#include "job_manager.h"

namespace quelta {

// ODF from pole figures; when it succeeds, each input pole figure is
// recalculated from the new ODF and compared with the measured one, and
// the RP errors become the outcome's notes ("111.HPF: RP 4.21 %").
JobBody ODFJobBody(const RawHODFInfo& info);
JobBody PFJobBody(const calcjobs::PFJobParams& params);
JobBody IPFJobBody(const calcjobs::IPFJobParams& params);
// Any of the four GBCD modes; a pair-mode run notes the share of low-angle
// boundaries (and of Sigma 3 when CSL classes were counted).
JobBody GBCDJobBody(const calcjobs::GBCDJobParams& params);
JobBody CoefJobBody(const calcjobs::CoefJobParams& params);
JobBody MagneticJobBody(const calcjobs::MagneticJobParams& params);
JobBody YoungModulusJobBody(const calcjobs::ElasticParams& params, const std::string& hpfFile);

} // namespace quelta
