#pragma once
// The classic 5 degree ODF library with grain boundary statistics.
//
// odfclassic::CODFlib computes ODFs on the fixed 73 x 37 x 73 grid like the
// engine library's classic class (without fibre forcing and pole figure
// symmetrisation: IniODFCal has no fibre and sample-symmetry arguments) and
// adds the distribution of grain boundary misorientations of an ODF,
// assuming neighbouring grains are uncorrelated: pairs of orientations are
// drawn from the ODF and classified by misorientation angle and, for cubic
// crystals, by coincidence site lattice (CSL) class Sigma 1 to 51.
//
// The class lives in its own namespace and the library is built with hidden
// visibility, so it never meets the engine library's ::CODFlib in a program
// that loads both: different names, and no symbol of this library but the
// class itself is visible.
//
// ODF arrays are double[73][37][73] indexed [phi2][Phi][phi1] on the 5
// degree grid. Cubic ODFs are read over phi1 0..360, Phi 0..90, phi2 0..90;
// every other crystal system over the whole space (Phi to 180, phi2 to 360).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "odfclassic/export.h"

class CODFlib; // the engine library's classic class, which computes the ODF

namespace odfclassic {

// Progress function: a text and a code (-1 start, -2 status text, 0..100
// percentage), the protocol of the engine library's callbacks.
using ProgressCallback = std::function<void(std::string text, int code)>;

// How GetGBCD draws its random orientations.
struct GBCDSampling {
    enum class Order {
        // The classic order: one thread, the process-wide runtime generator
        // (platform::MsvcRand), seeded at the start of GetGBCD with `seed`,
        // or with the current time when useSeed is false. For a given seed
        // the orientations are those of the classic library, draw by draw.
        kClassic,
        // Reproducible and parallel: the pairs are cut into blocks of
        // kPairsPerBlock; block k draws from its own generator seeded from
        // (seed, k); threads take whole blocks and the counts are integers,
        // so the result for a seed does not depend on `threads`.
        kBlocked,
    };
    Order order = Order::kClassic;
    bool useSeed = false;
    uint64_t seed = 1;
    int threads = 1; // kBlocked: 1..256, 0 for the machine's free processors

    static constexpr int kPairsPerBlock = 4096;
};

class ODFCLASSIC_EXPORT CODFlib {
  public:
    CODFlib();
    virtual ~CODFlib();
    CODFlib(const CODFlib&) = delete;
    CODFlib& operator=(const CODFlib&) = delete;

    // Progress: "%d" (the pair) with the percentage, at most four times a
    // second, then "Calculation finished" (code -2); failures as code -2
    // texts. Without a callback everything runs silently.
    void SetCallBack(ProgressCallback callback);

    // ODF calculation on the full 5 degree grid (see the engine library's
    // classic class for the settings, messages and results).
    int IniODFCal(const std::string files[], int crystalType, int maxLoops, double tolerance,
                  int stopMode, const double lattice[6], const double hkl[][3], int nPF,
                  int normalizePF);
    int GetODF(double odf[73][37][73], double* deviation, int* loops);
    int IniPolFigCal(int crystalType, const double lattice[6], const double hkl[3]);
    int GetPolFig(double pf[19][73], double odf[73][37][73]);

    // Stores crystal system, lattice, the number of pairs and whether CSL
    // classes are counted (cubic only). Returns 0 (and keeps the previous
    // settings) for an unknown crystal code or fewer than 1 pair.
    int IniGBCD(int crystalType, const double lattice[6], int nPairs, int withCSL);
    void SetGBCDSampling(const GBCDSampling& sampling) { sampling_ = sampling; }

    // angleHist[k]: fraction of pairs of misorientation k degrees (cubic:
    // the angle rounded, 0..63; other systems: truncated, 0..179, an angle
    // of exactly 180 counted in 179). sigmaHist[0..49]: fractions of the CSL
    // classes "1" .. "51b" (first match in table order, Brandon criterion),
    // sigmaHist[50] the rest; all 0 when CSL classes are not counted.
    // Returns 1; 0 (histograms untouched, reason through the callback) when
    // IniGBCD was not called successfully, the ODF has no positive value,
    // or no orientation is accepted within a bounded number of draws.
    int GetGBCD(double angleHist[180], double sigmaHist[51], const double odf[73][37][73]);

  protected:
    // One orientation drawn from the ODF with the classic rule; next()
    // gives the generator's values 0..32767. false after too many draws.
    template <class Next>
    bool Pranodf(Next&& next, const double odf[73][37][73], double fmax, double e[3]) const;
    // Misorientation angle (degrees) and CSL index (50: none or not tested)
    // of one pair through orimath's fast misorientation.
    void PPair(const double o1[3], const double o2[3], double* angle, int* sigma) const;
    static double pGetODFMax(const double odf[73][37][73], int crystalType);
    static double PseaC(double angle);
    void Report(const std::string& text, int code) const;

  private:
    std::unique_ptr<::CODFlib> engine_;
    ProgressCallback callback_;
    int crystalType_ = -1;
    double lattice_[6] = {1, 1, 1, 90, 90, 90};
    int nPairs_ = 0;
    int withCSL_ = 0;
    GBCDSampling sampling_;
};

} // namespace odfclassic
