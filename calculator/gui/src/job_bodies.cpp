/*
 * Each factory here turns job parameters into a JobBody for JobManager::Start: a lambda that
 * captures the parameters by value and runs the matching calcjobs job on the job thread with the
 * context it is given. Most bodies pass their result through Finished, which posts the closing
 * status line only on success. After a successful ODF, the ODF body recalculates each input pole
 * figure from the new ODF into a temporary file and compares it with the measured one. It returns
 * the RP errors as notes. The GBCD body adds boundary-share notes for every mode except ODF space.
 */
#include "job_bodies.h"

#include <QFileInfo>

#include <filesystem>

#include "calcjobs/job_output.h"
#include "calcjobs/measured_cells.h"
#include "calcjobs/odf_job.h"
#include "calcjobs/rp_error.h"

namespace quelta {

namespace {

// RP error of pole figure `index` of info against its recalculation from
// the ODF just written; a text for the job list.
QString RpNote(const RawHODFInfo& info, int index, const calcjobs::JobContext& context) {
    // Every failure below returns the same "RP not available" note instead of failing the job, so
    // one unusable pole figure neither hides the others nor turns a finished ODF into a failure.
    const std::string measuredPath = info.pfNames[index];
    const QString name = QFileInfo(QString::fromStdString(measuredPath)).fileName();
    calcjobs::PFJobParams params;
    params.odfFile = info.path;
    // The header is reloaded from the ODF file the job just wrote; an empty string from
    // LoadODFInfo means it loaded.
    if (!calcjobs::LoadODFInfo(params.odfFile, &params.odfInfo).empty())
        return name + ": RP not available";
    params.pfFile = calcjobs::HiddenPathBeside(params.odfFile) + ".HPF";
    params.h = info.hkl[index][0];
    params.k = info.hkl[index][1];
    params.l = info.hkl[index][2];
    // A fresh context carries over only the cancel token and the thread count, and its engine is
    // resolved below. Progress stays at its default, so the recalculation posts no status lines.
    calcjobs::JobContext recalc;
    recalc.cancel = context.cancel;
    recalc.threads = context.threads;
    // Recalculate with the engine that computed the ODF: at 5 degrees the
    // arbitrary-resolution engine samples the pole figure more finely.
    recalc.odfEngine = calcjobs::ResolveODFEngine(context.odfEngine, info.resolution);
    calcjobs::JobResult result = calcjobs::PFJob(params, recalc);
    // The local destructor deletes the temporary pole figure on every return after PFJob,
    // including the failure returns. The error_code overload of remove keeps a missing file from
    // throwing.
    struct Remove {
        std::string path;
        ~Remove() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } cleanup{params.pfFile};
    if (!result.ok())
        return name + ": RP not available";
    calcjobs::MeasuredPoleFigure measured, recalculated;
    // The measured file is read with the user's unmeasured-cell rule and the recalculated one with
    // kNone. Grids of different extent cannot be compared cell by cell, so they also give no RP.
    if (!calcjobs::ReadMeasuredPoleFigure(measuredPath, context.unmeasured, &measured) ||
        !calcjobs::ReadMeasuredPoleFigure(params.pfFile, calcjobs::UnmeasuredRule::kNone,
                                          &recalculated) ||
        measured.values.extent() != recalculated.values.extent())
        return name + ": RP not available";
    // When the measured figure has no cell mask, null is passed in its place.
    const uint8_t* const* cells = measured.measured.empty() ? nullptr : measured.measured.Tree();
    const double rp =
        calcjobs::RecalculationRpError(measured.values.Tree(), recalculated.values.Tree(), cells,
                                       measured.values.alphaCount(), measured.values.betaCount());
    // A negative value from RecalculationRpError counts as no result.
    if (rp < 0)
        return name + ": RP not available";
    // The "%%" prints one percent sign, so an rp of 7.3 gives "<name>: RP 7.30 %".
    return name + QString::asprintf(": RP %.2f %%", rp);
}

} // namespace

JobBody ODFJobBody(const RawHODFInfo& info) {
    return [info](const calcjobs::JobContext& context) {
        JobOutcome outcome;
        outcome.result = calcjobs::ODFJob(info, context);
        if (!outcome.result.ok())
            return outcome;
        // The loop stops between pole figures once cancel is asked. The outcome then keeps the
        // notes gathered so far, and its result stays the successful ODF result.
        for (int i = 0; i < info.nPF && !context.cancel.Cancelled(); ++i)
            outcome.notes << RpNote(info, i, context);
        // The RP recalculations report nothing; the line the user sees last
        // is the job's own.
        if (context.progress)
            context.progress("Calculation finished", calcjobs::kStatusPosition);
        return outcome;
    };
}

namespace {
// Every job ends its report with the same line once its file is written.
JobOutcome Finished(calcjobs::JobResult result, const calcjobs::JobContext& context) {
    // Only a successful result with a progress callback gets the closing line; the outcome carries
    // no notes.
    if (result.ok() && context.progress)
        context.progress("Calculation finished", calcjobs::kStatusPosition);
    return {std::move(result), {}};
}
} // namespace

JobBody PFJobBody(const calcjobs::PFJobParams& params) {
    return [params](const calcjobs::JobContext& context) {
        return Finished(calcjobs::PFJob(params, context), context);
    };
}

JobBody IPFJobBody(const calcjobs::IPFJobParams& params) {
    return [params](const calcjobs::JobContext& context) {
        return Finished(calcjobs::IPFJob(params, context), context);
    };
}

JobBody GBCDJobBody(const calcjobs::GBCDJobParams& params) {
    return [params](const calcjobs::JobContext& context) {
        calcjobs::GBCDSummary summary;
        JobOutcome outcome = Finished(calcjobs::GBCDJob(params, context, &summary), context);
        // GBCDJob fills summary. A failed run, or an ODF-space run, returns without notes.
        if (!outcome.result.ok() || params.mode == calcjobs::GBCDMode::kODFSpace)
            return outcome;
        // The first 15 entries of summary.angle are summed and printed times 100, so a sum of
        // 0.1234 reads "Boundaries under 15 degrees: 12.34 %".
        double low = 0;
        for (int k = 0; k < 15; ++k)
            low += summary.angle[k];
        outcome.notes << QString::asprintf("Boundaries under 15 degrees: %.2f %%", 100 * low);
        // csl[1] is reported as the Sigma 3 share only when the job counted CSL classes.
        if (summary.cslCounted)
            outcome.notes << QString::asprintf("Sigma 3 boundaries: %.2f %%", 100 * summary.csl[1]);
        return outcome;
    };
}

JobBody CoefJobBody(const calcjobs::CoefJobParams& params) {
    return [params](const calcjobs::JobContext& context) {
        return Finished(calcjobs::CoefJob(params, context, nullptr), context);
    };
}

JobBody MagneticJobBody(const calcjobs::MagneticJobParams& params) {
    return [params](const calcjobs::JobContext& context) {
        return Finished(calcjobs::MagneticJob(params, context), context);
    };
}

JobBody YoungModulusJobBody(const calcjobs::ElasticParams& params, const std::string& hpfFile) {
    return [params, hpfFile](const calcjobs::JobContext& context) {
        return Finished(calcjobs::YoungModulusJob(params, hpfFile, context), context);
    };
}

} // namespace quelta
