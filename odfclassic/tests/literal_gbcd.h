#pragma once
// The classic library's grain boundary method written out literally: one
// thread, the process-wide runtime generator, the drawing rule of Pranodf,
// and each pair classified by building all its equivalent descriptions
// (1152 for cubic crystals, every pair of GetSO equivalents otherwise). Slow
// on purpose: the oracle of the tests and the baseline of the benchmark.
#include <cstdint>

namespace odfclassic_literal {

// Misorientation angle (degrees) and CSL index (50 when none or withCSL is
// 0; always 50 for non-cubic systems) of one pair.
void LiteralPair(int crystalType, const double lattice[6], int withCSL, const double o1[3],
                 const double o2[3], double* angle, int* sigma);

// The whole calculation: MsvcSrand(seed), then nPairs pairs drawn with the
// Pranodf rule, binned (cubic rounded, others truncated, at most 179) and
// divided by nPairs. Returns 0 when the ODF has no positive value.
int LiteralGetGBCD(int crystalType, const double lattice[6], int nPairs, int withCSL, uint32_t seed,
                   const double odf[73][37][73], double angle[180], double sigma[51]);

} // namespace odfclassic_literal
