#pragma once
#include <optional>
#include <string>
#include <vector>

#include "art.h"
#include "geometry.h"

namespace wb {

class Clip;

struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
};

struct TextDraw {
    std::string text;
    double size = 16;
    Color color;
    Shape::Align align = Shape::Align::Left;
    Matrix transform;  // text space (origin at the text's anchor, baseline-top) to screen
    double alpha = 1;
    std::optional<Color> stroke;  // outline colour
    double strokeWidth = 0;
};

// What a drawing backend provides: filled triangles and text, in output pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void triangles(const std::vector<Vertex>& v) = 0;
    virtual void text(const TextDraw& t) = 0;
};

// Tessellates one shape into triangles (fill, then stroke) with a transform and alpha. The
// triangles in the shape's own coordinates are kept with it (Shape::cache), so that drawing it
// again only maps them; curves get as many segments as their size through the transform needs.
void tessellate(const Shape& s, const Matrix& m, double alpha, const Color* tint,
                std::vector<Vertex>& out);

// Estimated size of a text in points (DejaVu Sans Bold proportions).
double textWidth(const std::string& text, double size);

// Draws the display tree below `root`, mapping stage space through `view`.
void drawTree(const Clip& root, Canvas& canvas, const Matrix& view);
// The same, skipping the shapes that lie wholly outside `visible` (in output coordinates, like
// the canvas's): nothing of them would show. Texts are always handed to the canvas.
void drawTree(const Clip& root, Canvas& canvas, const Matrix& view, const Rect& visible);

}  // namespace wb
