// Elastic averages against closed forms: a random texture gives the Voigt
// and Reuss shear moduli of the isotropic aggregate, a single-crystal
// texture the crystal itself.
#include <gtest/gtest.h>

#include <cmath>

#include "stiffcalc/stiffcalc.h"

namespace {

// Copper, GPa.
constexpr double kC11 = 168.4, kC12 = 121.4, kC44 = 75.4;
constexpr double kRandom[3] = {0, 0, 0};
// A single crystal in the cube orientation: C4^1nu = 9 T4^1nu(identity).
const double kCube[3] = {9 * std::sqrt(7.0 / 12.0), 0.0, 9 * std::sqrt(5.0 / 12.0)};

struct Averages {
    double reuss[9], voigt[9], hill[9];
    double young[19][73];
    double* rows[19];
    Averages() {
        for (int i = 0; i < 19; ++i)
            rows[i] = young[i];
    }
};

int Average(const double constants[3], int type, const double c4[3], Averages* out) {
    return ExportedFunction(constants, type, c4, out->reuss, out->voigt, out->hill, out->rows);
}

// Crystal compliances (Voigt matrix) of the copper stiffnesses.
void CopperCompliance(double* s11, double* s12, double* s44) {
    const double d = (kC11 - kC12) * (kC11 + 2 * kC12);
    *s11 = (kC11 + kC12) / d;
    *s12 = -kC12 / d;
    *s44 = 1 / kC44;
}

// 1/E along a crystal direction d (unit).
double InverseYoung(const double d[3]) {
    double s11, s12, s44;
    CopperCompliance(&s11, &s12, &s44);
    const double a = d[0] * d[0], b = d[1] * d[1], c = d[2] * d[2];
    return s11 - 2 * (s11 - s12 - s44 / 2) * (a * b + b * c + c * a);
}

} // namespace

TEST(Stiffcalc, RandomTextureGivesTheVoigtAndReussShearModuli) {
    const double stiffness[3] = {kC11, kC12, kC44};
    Averages a;
    ASSERT_EQ(Average(stiffness, kStiffcalcStiffness, kRandom, &a), 1);
    // Shear modulus G = 1 / (4 S1212); the aggregate is isotropic.
    const double gVoigt = (kC11 - kC12 + 3 * kC44) / 5;
    const double gReuss = 5 * (kC11 - kC12) * kC44 / (4 * kC44 + 3 * (kC11 - kC12));
    EXPECT_NEAR(gVoigt, 54.6, 0.05);
    EXPECT_NEAR(gReuss, 40.0, 0.05);
    for (int n = 6; n < 9; ++n) {
        EXPECT_NEAR(1 / (4 * a.voigt[n]), gVoigt, 1e-9);
        EXPECT_NEAR(1 / (4 * a.reuss[n]), gReuss, 1e-9);
        EXPECT_NEAR(a.hill[n], (a.voigt[n] + a.reuss[n]) / 2, 1e-15);
    }
    // Isotropy: S1111 - S1122 = 2 S1212 and equal diagonals, in both bounds.
    for (const double* s : {a.voigt, a.reuss}) {
        EXPECT_NEAR(s[0], s[1], 1e-12);
        EXPECT_NEAR(s[0], s[2], 1e-12);
        EXPECT_NEAR(s[3], s[5], 1e-12);
        EXPECT_NEAR(s[0] - s[3], 2 * s[6], 1e-12);
    }
    // Bulk modulus is the same in both bounds for a cubic crystal.
    const double bulk = (kC11 + 2 * kC12) / 3;
    for (const double* s : {a.voigt, a.reuss})
        EXPECT_NEAR(1 / (3 * (s[0] + 2 * s[3])), bulk, 1e-9);
    // The modulus map is flat.
    for (int i = 0; i < 19; ++i)
        for (int j = 0; j < 73; j += 6)
            EXPECT_NEAR(a.young[i][j], a.young[0][0], 1e-9);
}

TEST(Stiffcalc, SingleCrystalTextureGivesTheCrystal) {
    double s11, s12, s44;
    CopperCompliance(&s11, &s12, &s44);
    const double stiffness[3] = {kC11, kC12, kC44};
    const double compliance[3] = {s11, s12, s44 / 4};
    for (int type : {kStiffcalcStiffness, kStiffcalcCompliance}) {
        SCOPED_TRACE(type);
        Averages a;
        ASSERT_EQ(Average(type == kStiffcalcStiffness ? stiffness : compliance, type, kCube, &a),
                  1);
        const double crystal[9] = {s11, s11, s11, s12, s12, s12, s44 / 4, s44 / 4, s44 / 4};
        for (int n = 0; n < 9; ++n) {
            EXPECT_NEAR(a.reuss[n], crystal[n], 1e-12) << kStiffcalcIjkl[n];
            EXPECT_NEAR(a.voigt[n], crystal[n], 1e-12) << kStiffcalcIjkl[n];
        }
        // RD, TD, ND are the cube axes; beta 45 in the RD-TD plane is <110>.
        const double d100[3] = {1, 0, 0}, d110[3] = {M_SQRT1_2, M_SQRT1_2, 0};
        EXPECT_NEAR(a.young[0][0], 1 / InverseYoung(d100), 1e-9);
        EXPECT_NEAR(a.young[18][0], 1 / InverseYoung(d100), 1e-9);
        EXPECT_NEAR(a.young[18][9], 1 / InverseYoung(d110), 1e-9);
        // E along <111>, off the 5 degree grid, from the averaged tensor.
        const double r = 1 / std::sqrt(3.0);
        const double d111[3] = {r, r, r};
        const stiffcalc::Mandel avg = stiffcalc::TextureAverage(s11, s12, s44 / 4, kCube);
        EXPECT_NEAR(1 / stiffcalc::Directional(avg, d111), 1 / InverseYoung(d111), 1e-9);
        EXPECT_NEAR(1 / InverseYoung(d100), 66.69, 0.01);
        EXPECT_NEAR(1 / InverseYoung(d111), 191.1, 0.1);
    }
}

// A texture between the two: the Voigt bound is stiffer than the Reuss
// bound in every direction, and sample symmetry keeps the map symmetric.
TEST(Stiffcalc, PartialTextureLiesBetweenTheBounds) {
    const double stiffness[3] = {kC11, kC12, kC44};
    const double c4[3] = {1.2, -0.7, 0.9};
    Averages a;
    ASSERT_EQ(Average(stiffness, kStiffcalcStiffness, c4, &a), 1);
    for (int n = 0; n < 3; ++n)
        EXPECT_LT(a.voigt[n], a.reuss[n]);
    for (int i = 0; i < 19; ++i)
        for (int j = 0; j <= 36; ++j)
            EXPECT_NEAR(a.young[i][j], a.young[i][72 - j], 1e-9);
    EXPECT_GT(std::fabs(a.young[18][0] - a.young[18][18]), 0.1);
}

TEST(Stiffcalc, RefusesUnphysicalInput) {
    const double nan = std::nan("");
    const double cases[][3] = {{121.4, 168.4, 75.4}, {168.4, 121.4, -1}, {nan, 1, 1}, {0, 0, 0}};
    for (const auto& constants : cases) {
        Averages a;
        a.reuss[0] = 42;
        EXPECT_EQ(Average(constants, kStiffcalcStiffness, kRandom, &a), 0);
        EXPECT_EQ(a.reuss[0], 42);
    }
    const double copper[3] = {kC11, kC12, kC44};
    Averages a;
    EXPECT_EQ(Average(copper, 2, kRandom, &a), 0);
    const double wild[3] = {400, 0, 0};
    EXPECT_EQ(Average(copper, kStiffcalcStiffness, wild, &a), 0);
}
