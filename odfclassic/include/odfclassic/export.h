#pragma once
// Symbol visibility of the classic GBCD library: it is built with hidden
// visibility, and only what carries ODFCLASSIC_EXPORT is seen by others.
#if defined(_WIN32)
#if defined(ODFCLASSIC_BUILDING)
#define ODFCLASSIC_EXPORT __declspec(dllexport)
#else
#define ODFCLASSIC_EXPORT __declspec(dllimport)
#endif
#else
#define ODFCLASSIC_EXPORT __attribute__((visibility("default")))
#endif
