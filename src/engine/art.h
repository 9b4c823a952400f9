#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry.h"

namespace wb {

struct ShapeMeshes;  // defined by the renderer (render.cpp)

// The triangles the renderer derives from a shape, built on the shape's first drawing and kept
// with it. A copy of a shape starts without them: it may be changed before it is drawn.
class ShapeCache {
public:
    ShapeCache() = default;
    ShapeCache(const ShapeCache&) noexcept {}
    ShapeCache(ShapeCache&&) noexcept = default;
    ShapeCache& operator=(const ShapeCache&) noexcept {
        meshes.reset();
        return *this;
    }
    ShapeCache& operator=(ShapeCache&&) noexcept = default;
    ~ShapeCache() = default;

    mutable std::shared_ptr<ShapeMeshes> meshes;
};

// One vector shape of a frame's artwork, in the clip's own coordinates
// (origin at the symbol's registration point).
struct Shape {
    enum class Kind { Rect, RoundRect, Ellipse, Polygon, Line, Text };
    Kind kind = Kind::Rect;
    // Rect / RoundRect: x, y, w, h (and radius); Ellipse: centre x, y and radii rx, ry.
    double x = 0, y = 0, w = 0, h = 0, radius = 0, rx = 0, ry = 0;
    std::vector<Point> points;  // Polygon (closed) and Line (open polyline)
    std::optional<Color> fill;
    std::optional<Color> stroke;
    double strokeWidth = 0;
    double alpha = 1;
    // Text
    std::string text;
    double size = 16;
    enum class Align { Left, Center, Right } align = Align::Left;

    Rect bounds() const;

    ShapeCache cache;  // the renderer's (built anew when the geometry above has changed)
};

// An editor-placed child: exists while its holder shows a frame in [from, to].
struct PlacedChild {
    std::string name;    // instance name (may be empty)
    std::string symbol;  // library symbol
    int from = 1, to = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<Color> tint;  // colour tint, amount in tint->a
    std::string mask;           // the name of a sibling whose bounding box clips its picture
};

struct FrameArt {
    std::vector<Shape> shapes;
};

struct Symbol {
    enum class Kind { Clip, Sound, Bitmap };
    std::string name;
    std::string file;  // asset file it came from (for error messages)
    Kind kind = Kind::Clip;
    int frames = 1;
    std::vector<std::pair<std::string, int>> labels;  // label text -> frame number
    std::vector<FrameArt> art;                         // index frame - 1
    std::vector<PlacedChild> children;                 // in editor order, back to front
    bool takesTaps = true;
    // A picture clip that holds its first frame, as if frame 1 stopped it ("stop": true).
    bool startsStopped = false;
    // Bitmap symbols: pixel size of the picture drawn from frame 1's art.
    int bitmapWidth = 0, bitmapHeight = 0;

    int frameOfLabel(const std::string& label) const;  // 0 when absent
    bool placesChildNamed(const std::string& name) const;  // on any frame
    const FrameArt* frameArt(int frame) const;
};

}  // namespace wb
