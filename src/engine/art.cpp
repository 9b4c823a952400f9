/*
 * Works out the box a shape covers and looks up a symbol's labels, children and artwork. Frames
 * count from 1, which leaves 0 free to mean no such label.
 */
#include "art.h"

#include <cstdlib>

#include "render.h"

namespace wb {

Rect Shape::bounds() const {
    Rect r;
    switch (kind) {
        case Kind::Rect:
        case Kind::RoundRect: r = Rect::of(x, y, w, h); break;
        case Kind::Ellipse: r = Rect::of(x - rx, y - ry, rx * 2, ry * 2); break;
        case Kind::Polygon:
        case Kind::Line:
            for (auto& p : points) r.include(p);
            break;
        case Kind::Text: {
            double tw = textWidth(text, size);
            // For a text 40 wide at x = 100 the left edge is 100, 80 or 60 by alignment.
            double left = align == Align::Left ? x : align == Align::Center ? x - tw / 2 : x - tw;
            r = Rect::of(left, y, tw, size * 1.2);
            break;
        }
    }
    // Half the stroke lies outside the outline: a width of 4 grows a 10 x 10 box at 0, 0 to 14 x
    // 14 at -2, -2.
    if (!r.empty && stroke && strokeWidth > 0) {
        double h = strokeWidth / 2;
        r = Rect::of(r.x - h, r.y - h, r.w + strokeWidth, r.h + strokeWidth);
    }
    return r;
}

int Symbol::frameOfLabel(const std::string& label) const {
    for (auto& [l, f] : labels)
        if (l == label) return f;
    // A label written as a decimal number that the data does not place lies on that frame.
    if (!label.empty() && label.size() < 6 && label.find_first_not_of("0123456789") == std::string::npos) {
        // At most five digits get here, so the conversion cannot overflow.
        int n = std::atoi(label.c_str());
        if (n >= 1 && n <= frames) return n;
    }
    return 0;
}

bool Symbol::placesChildNamed(const std::string& name) const {
    for (auto& c : children)
        if (c.name == name) return true;
    return false;
}

const FrameArt* Symbol::frameArt(int frame) const {
    if (frame < 1 || frame > static_cast<int>(art.size())) return nullptr;
    return &art[static_cast<size_t>(frame - 1)];
}

}  // namespace wb
