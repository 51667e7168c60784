#pragma once
// Readers of orientation-map files: TSL-style ".ang" text (Euler angles in
// radians, one measured point per line after "#" header lines) and
// channel-text ".ctf" (a keyword header, a phase table, a column header
// line and tab-separated points with Euler angles in degrees).
//
// Use in three steps, as for the texture files: the map type of a file, its
// description (phases and the number of indexed points), then the
// orientations. Orientations are Bunge Euler angles (phi1, Phi, phi2) in
// degrees. Points that were not indexed are skipped: confidence index below
// 0 in ".ang" (and the angle triple 4 pi, 4 pi, 4 pi some writers put
// there), phase 0 in ".ctf". Nothing throws; bad input fails with 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#define SCANREADER_EXPORT __declspec(dllexport)
#else
#define SCANREADER_EXPORT __attribute__((visibility("default")))
#endif

inline constexpr int kMapUnknown = -1;
inline constexpr int kMapAng = 0;
inline constexpr int kMapCtf = 1;

struct SCANREADER_EXPORT MapPhase {
    int id = 0;           // the number the points carry (1, 2, ...)
    std::string name;     // material name as the file gives it
    int symmetry = 0;     // the file's own symmetry code (".ang" Symmetry, ".ctf" Laue group)
    int crystalType = -1; // 0 cubic ... 6 triclinic; -1 when the code is unknown
    double lattice[6] = {1, 1, 1, 90, 90, 90};
    int64_t indexed = 0; // indexed points of this phase
};

struct SCANREADER_EXPORT MapFileInfo {
    int mapType = kMapUnknown;
    int64_t points = 0;  // data lines
    int64_t indexed = 0; // points that will be read (every phase)
    std::vector<MapPhase> phases;
};

// Map type by the file's extension (".ang", ".ctf", any case), confirmed by
// its first bytes: kMapAng, kMapCtf or kMapUnknown (also for a file that
// does not open).
SCANREADER_EXPORT int GetExtMapType(const std::string& fileName);

// Reads the header and counts the points. Returns 1 on success, 0 when the
// file does not open, the type is unknown, the header has no phase, a data
// line does not read, or a point names a phase the header lacks.
SCANREADER_EXPORT int GetFileInfo(const std::string& fileName, int mapType, MapFileInfo* info);

// Progress: the share of the file read so far, 0..100.
using MapProgressFn = std::function<void(int percent)>;

// Fills euler with the orientations of the indexed points of phase `phase`
// (its id; 0 for every phase), in file order, degrees. Returns 1 and the
// count on success, 0 on the failures of GetFileInfo.
SCANREADER_EXPORT int ReadOri(const std::string& fileName, int mapType, int phase,
                              std::vector<double>* euler, int64_t* count,
                              const MapProgressFn& progress = {});

// Crystal system code of a symmetry code of the map type, -1 when unknown.
SCANREADER_EXPORT int MapCrystalType(int mapType, int symmetry);
