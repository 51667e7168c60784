// Microstructures: the map covers every grain, the same seed repeats it,
// boundaries are the grain pairs that touch, a Cube ODF makes Cube grains
// with Sigma 1 boundaries, colours follow the standard triangle, and the
// grain map file reads back; a GBCD steers neighbour misorientations.
#include "msgen/microstructure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "dataformats/gbcd.h"
#include "odfengine/model_odf.h"
#include "orimath/arrays.h"
#include "orimath/ranges.h"

namespace {

// Generating twice with the same Params must give identical maps. The grain areas summed must
// equal W*H, so every cell belongs to some grain.
TEST(Microstructure, MapGrainsBoundariesAndSeed) {
    msgen::Params p;
    p.W = 120;
    p.H = 80;
    p.grains = 40;
    p.seed = 11;
    msgen::Microstructure a, b;
    ASSERT_EQ(msgen::Generate(p, nullptr, 0, 0, 0, 5, &a), "");
    ASSERT_EQ(msgen::Generate(p, nullptr, 0, 0, 0, 5, &b), "");
    EXPECT_EQ(a.map.values(), b.map.values());
    ASSERT_EQ(a.grains.size(), 40u);
    const std::vector<int> areas = msgen::GrainAreas(a);
    int total = 0;
    for (int v : areas)
        total += v;
    EXPECT_EQ(total, 120 * 80);
    // Every boundary joins two grains that touch; every touching pair has
    // one boundary.
    std::set<std::pair<int, int>> touching;
    // Touching pairs are rebuilt here from right and lower neighbours, independently of Generate.
    // The boundary list must match this set exactly.
    for (int x = 0; x + 1 < a.W; ++x)
        for (int y = 0; y < a.H; ++y)
            if (a.map[x][y] != a.map[x + 1][y])
                touching.insert({std::min(a.map[x][y], a.map[x + 1][y]),
                                 std::max(a.map[x][y], a.map[x + 1][y])});
    for (int x = 0; x < a.W; ++x)
        for (int y = 0; y + 1 < a.H; ++y)
            if (a.map[x][y] != a.map[x][y + 1])
                touching.insert({std::min(a.map[x][y], a.map[x][y + 1]),
                                 std::max(a.map[x][y], a.map[x][y + 1])});
    EXPECT_EQ(a.boundaries.size(), touching.size());
    for (const auto& bd : a.boundaries) {
        EXPECT_TRUE(touching.count({bd.grain1, bd.grain2}));
        EXPECT_GT(bd.length, 0);
        EXPECT_GE(bd.angle, 0);
        // 63 degrees lies just above the largest possible cubic misorientation, about 62.8
        // degrees.
        EXPECT_LE(bd.angle, 63);
    }
    p.seed = 12;
    ASSERT_EQ(msgen::Generate(p, nullptr, 0, 0, 0, 5, &b), "");
    EXPECT_NE(a.map.values(), b.map.values());
    // 181 grains is above the accepted count, so Generate must return a message.
    p.grains = 181;
    EXPECT_NE(msgen::Generate(p, nullptr, 0, 0, 0, 5, &b), "");
}

// A single Cube component concentrates orientations near one point. More than 80% of boundaries
// must therefore lie below 20 degrees.
TEST(Microstructure, CubeOdfGivesCubeGrains) {
    const double lattice[6] = {1, 1, 1, 90, 90, 90};
    int n1, n, n2;
    GetEulerRangeInODFSpace(&n1, &n, &n2, 0, 5, 1);
    orimath::Grid3<double> odf({.phi1 = n1, .Phi = n, .phi2 = n2}, 0.0);
    odfengine::ModelComponent cube;
    odfengine::GetStandardComponent("Cube", 6, 1, &cube);
    ASSERT_TRUE(odfengine::MakeModelODF(odf.Tree(), 0, lattice, 5, 1, {cube}, 0.0));
    msgen::Params p;
    p.W = p.H = 64;
    p.grains = 20;
    msgen::Microstructure ms;
    ASSERT_EQ(msgen::Generate(p, odf.Tree(), n1, n, n2, 5, &ms), "");
    int lowAngle = 0;
    for (const auto& b : ms.boundaries)
        lowAngle += b.angle < 20;
    EXPECT_GT(lowAngle, int(ms.boundaries.size()) * 8 / 10);
}

TEST(Microstructure, CubicIpfColours) {
    struct Row {
        double e[3];
        std::array<uint8_t, 3> rgb;
    } rows[] = {{{0, 0, 0}, {255, 0, 0}},          // 001 || ND: red
                {{0, 45, 0}, {0, 255, 0}},         // 011 || ND: green
                {{45, 54.7356, 45}, {0, 0, 255}}}; // 111 || ND: blue
    for (const Row& r : rows) {
        const auto c = msgen::IPFColour(r.e, 0, {1, 1, 1, 90, 90, 90});
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c[k], r.rgb[k], 3) << r.e[1] << " channel " << k;
    }
    // Other systems give a colour too (red along c).
    const double alongC[3] = {0, 0, 0};
    // Zero Euler angles put c along ND, so tilt and hue are 0 and the red channel is 255.
    EXPECT_EQ(msgen::IPFColour(alongC, 1, {1, 1, 1.6, 90, 90, 120})[0], 255);
}

TEST(Microstructure, GrainMapFileReadsBack) {
    msgen::Params p;
    p.W = 50;
    p.H = 30;
    p.grains = 12;
    msgen::Microstructure ms;
    ASSERT_EQ(msgen::Generate(p, nullptr, 0, 0, 0, 5, &ms), "");
    const auto path = std::filesystem::path(QUELTA_TEST_BINARY_DIR) / "ms.gbm";
    ASSERT_TRUE(msgen::SaveGrainMap(path.string(), ms, 500));
    int32_t W, H, third, G, B;
    double d1, d2, d3, d4;
    int16_t **map, **grains, **pairs;
    int32_t* values;
    std::vector<std::string> labels;
    // OpenGBMap allocates the returned tables; they are freed at the end of this test.
    ASSERT_EQ(OpenGBMap(path.string().c_str(), &W, &H, &third, &d1, &d2, &d3, &d4, &map, &G,
                        &grains, &B, &values, &labels, &pairs),
              1);
    EXPECT_EQ(W, 50);
    EXPECT_EQ(H, 30);
    EXPECT_DOUBLE_EQ(d1, 25.0); // 50 units of 500 nm
    EXPECT_EQ(G, 12);
    EXPECT_EQ(B, int(ms.boundaries.size()));
    EXPECT_EQ(map[7][9], ms.map[7][9]);
    EXPECT_EQ(grains[3][1], ms.grains[3][1]);
    EXPECT_EQ(values[0], ms.boundaries[0].length);
    // Only the first four characters of the stored label are compared with the label read back.
    EXPECT_EQ(labels[0], ms.boundaries[0].label.substr(0, 4));
    FreeMem2S(map, W, H);
    FreeMem2S(grains, G, 3);
    FreeMem2S(pairs, B, 2);
    delete[] values;
}

// A missing file gives an empty string.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Microstructure, GbcdSteersNeighbourAngles) {
    // A GBCD with all boundaries at 55..59 degrees, written and read back
    // through the file reader.
    const auto dir = std::filesystem::path(QUELTA_TEST_BINARY_DIR);
    GBCDFileInfo info;
    double angle[kGBCDAngleCount] = {}, csl[kCSLClassCount] = {};
    // All weight sits in indices 55..59, which form a single 5-degree group.
    for (int a = 55; a < 60; ++a)
        angle[a] = 20;
    ASSERT_EQ(Save_GBCD_File((dir / "peaked.TGB").string().c_str(), &info, angle, csl), 1);
    msgen::Params p;
    ASSERT_EQ(msgen::LoadGBCDAngles((dir / "peaked.TGB").string(), &p.gbcdAngles), "");
    ASSERT_EQ(p.gbcdAngles.size(), size_t(kGBCDAngleCount));
    EXPECT_DOUBLE_EQ(p.gbcdAngles[57], 20);

    p.W = p.H = 160;
    p.grains = 100;
    p.seed = 5;
    msgen::Microstructure plain, steered, again;
    msgen::Params noGbcd = p;
    noGbcd.gbcdAngles.clear();
    ASSERT_EQ(msgen::Generate(noGbcd, nullptr, 0, 0, 0, 5, &plain), "");
    ASSERT_EQ(msgen::Generate(p, nullptr, 0, 0, 0, 5, &steered), "");
    const double before = msgen::AngleHistogramDistance(plain, p.gbcdAngles);
    const double after = msgen::AngleHistogramDistance(steered, p.gbcdAngles);
    std::printf("GBCD distance before %.3f after %.3f\n", before, after);
    // The distance is 2 - 2f, where f is the fraction of boundary length in the peak group. A
    // value above 1.5 means f < 0.25 before steering.
    EXPECT_GT(before, 1.5); // random cubic neighbours rarely fall in 55..59
    EXPECT_LT(after, before - 0.5);

    // The same map and the same orientations, only exchanged between grains.
    EXPECT_EQ(plain.map.values(), steered.map.values());
    auto sorted = [](std::vector<std::array<int16_t, 3>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(plain.grains), sorted(steered.grains));
    EXPECT_NE(plain.grains, steered.grains);

    // The same seed writes the same file.
    ASSERT_EQ(msgen::Generate(p, nullptr, 0, 0, 0, 5, &again), "");
    ASSERT_TRUE(msgen::SaveGrainMap((dir / "steered1.gbm").string(), steered));
    ASSERT_TRUE(msgen::SaveGrainMap((dir / "steered2.gbm").string(), again));
    EXPECT_EQ(FileBytes(dir / "steered1.gbm"), FileBytes(dir / "steered2.gbm"));

    // Files that are not a GBCD are refused.
    std::vector<double> angles;
    // A grain map file and a missing file are both refused. Because angles is written only on
    // success, it stays empty.
    EXPECT_NE(msgen::LoadGBCDAngles((dir / "steered1.gbm").string(), &angles), "");
    EXPECT_NE(msgen::LoadGBCDAngles((dir / "missing.TGB").string(), &angles), "");
    EXPECT_TRUE(angles.empty());
}

} // namespace
