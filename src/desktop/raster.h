#pragma once
#include <SDL.h>

#include <cstddef>

#include "engine/render.h"

namespace wb::desktop {

// Fills triangles straight into a 32-bit surface, alpha-blended, within `clip`.
//
// SDL's software renderer blends each translucent triangle through a temporary surface of its
// own, far too slow for a scene of a few thousand triangles, so headless drawing rasterises
// them here. A pixel is covered when its centre lies inside the triangle, with the left and top
// edges inside and the right and bottom ones outside: triangles that share an edge (the fans
// and strips the shapes are made of) cover each pixel along it once, so no seam is blended twice.
// A triangle of one colour is filled flat; differing vertex colours are interpolated.
// Consecutive flat triangles of one colour that fan out from one corner into a convex polygon
// (as shapes are tessellated) are filled as that polygon, one span a row, with each edge worked
// out as for the triangles: the pixels come out the same, with far fewer rows to set up.
// Triangles with a corner more than 2^24 pixels out (where a float vertex no longer holds a
// whole pixel) or not finite are skipped.
//
// Edges are smooth by default: the same rule decides for 16 sample points in every pixel instead
// of its centre, and a pixel that a call's triangles cover only in part gets the average of its
// samples when the call ends (see raster.cpp). A pixel inside a shape is filled as with hard
// edges. Hard edges (one sample, the centre) remain for comparison.
enum class Edges { Smooth, Hard };
void fillTriangles(SDL_Surface* dst, const SDL_Rect& clip, const Vertex* v, size_t count,
                   Edges edges = Edges::Smooth);

}  // namespace wb::desktop
