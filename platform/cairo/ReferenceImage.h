#pragma once
#include <cairo.h>

#include <string>

namespace cb {

// Compares a rendered picture with a reviewed reference PNG.
//
// Returns the fraction (0..1) of pixels where some 8-bit channel (alpha
// included, premultiplied as Cairo keeps them) differs from the reference by
// more than `tolerance`. A missing or unreadable reference, or one of another size,
// counts as entirely different (1.0).
//
// With CB_UPDATE_REFERENCE=1 in the environment the picture is written to
// `referencePath` instead (folders are created) and 0 comes back; review the
// new file before keeping it.
//
// When anything differs, the picture is also written to the working
// directory as NAME.actual.png, with a map of the differing pixels (red) as
// NAME.diff.png, for looking at.
double CompareToReference(cairo_surface_t* surface, const std::string& referencePath, int tolerance);

// The fraction of pixels that differ by more than `tolerance` between two
// image surfaces of the same size; 1.0 when the sizes differ. When `diff` is
// not null it receives a new surface marking the differing pixels.
double CompareSurfaces(cairo_surface_t* a, cairo_surface_t* b, int tolerance, cairo_surface_t** diff = nullptr);

}  // namespace cb
