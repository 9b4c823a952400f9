#pragma once
// How near what a scorer draws comes to the disc drawn for a target: the scorer's subtree is
// drawn through the renderer into a canvas that keeps the triangles, in stage coordinates, and
// the least distance from the disc to them is the gap. Hidden clips, clips and shapes without
// alpha, and the unfilled, unstroked hit areas give no triangles, so they never count.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/clip.h"
#include "engine/render.h"
#include "play/play_screen.h"
#include "play/targets.h"

namespace wbtest {

struct Disc {
    wb::Point centre;
    double radius = 0;
};

// The target's disc in stage coordinates: the widest filled ellipse drawn by the target or by
// one of its pictures (not its hit area), outline included.
inline std::optional<Disc> targetDisc(const wb::Clip& target) {
    std::optional<Disc> best;
    auto visit = [&](auto& self, const wb::Clip& c) -> void {
        if (&c != &target && c.name() == "hitMc") return;
        if (const wb::FrameArt* art = c.symbol().frameArt(c.currentFrame())) {
            wb::Matrix m = c.stageMatrix();
            double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
            for (auto& s : art->shapes) {
                if (s.kind != wb::Shape::Kind::Ellipse || !s.fill) continue;
                double r = (std::max(std::abs(s.rx), std::abs(s.ry)) + (s.stroke ? s.strokeWidth / 2 : 0)) * scale;
                if (!best || r > best->radius) best = Disc{m.apply({s.x, s.y}), r};
            }
        }
        for (auto& k : c.children()) self(self, *k);
    };
    visit(visit, target);
    return best;
}

inline std::optional<Disc> targetDisc(const wb::Play_67& play, int which) {
    const wb::Clip* t = which == 2 ? static_cast<const wb::Clip*>(play.targetMc2()) : play.targetMc();
    return t ? targetDisc(*t) : std::nullopt;
}

// The triangles a drawing hands over, texts as their boxes; pieces fainter than kSeenAlpha are
// left out (nothing a player would see).
struct TriangleRecorder : wb::Canvas {
    static constexpr double kSeenAlpha = 0.1;
    double alphaAbove = 1;  // the alpha of the holders above the drawn subtree
    std::vector<wb::Point> tris;  // three corners a triangle

    bool seen(double alpha) const { return alpha * alphaAbove >= kSeenAlpha; }
    void triangles(const std::vector<wb::Vertex>& v) override {
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            if (!seen(std::max({v[i].a, v[i + 1].a, v[i + 2].a}) / 255.0)) continue;
            for (size_t k = i; k < i + 3; ++k) tris.push_back({v[k].x, v[k].y});
        }
    }
    void text(const wb::TextDraw& t) override {
        if (t.text.empty() || !seen(t.alpha * t.color.a)) return;
        double w = wb::textWidth(t.text, t.size), h = t.size * 1.2;
        double l = t.align == wb::Shape::Align::Left ? 0 : t.align == wb::Shape::Align::Center ? -w / 2 : -w;
        wb::Point p[4] = {t.transform.apply({l, 0}), t.transform.apply({l + w, 0}), t.transform.apply({l + w, h}),
                          t.transform.apply({l, h})};
        tris.insert(tris.end(), {p[0], p[1], p[2], p[0], p[2], p[3]});
    }
};

// The point of the triangle abc nearest to p (p itself inside it).
inline wb::Point nearestOnTriangle(wb::Point p, wb::Point a, wb::Point b, wb::Point c) {
    auto cross = [](wb::Point o, wb::Point u, wb::Point v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return p;
    auto onSegment = [&](wb::Point u, wb::Point v) {
        double dx = v.x - u.x, dy = v.y - u.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? std::clamp(((p.x - u.x) * dx + (p.y - u.y) * dy) / len2, 0.0, 1.0) : 0;
        return wb::Point{u.x + t * dx, u.y + t * dy};
    };
    wb::Point best = onSegment(a, b);
    for (wb::Point q : {onSegment(b, c), onSegment(c, a)})
        if (std::hypot(q.x - p.x, q.y - p.y) < std::hypot(best.x - p.x, best.y - p.y)) best = q;
    return best;
}

struct Gap {
    double points = std::numeric_limits<double>::infinity();  // 0: the picture meets the disc
    wb::Point nearest;  // the drawn point nearest to the disc's centre
};

// The gap between the disc and what `clip` and its children draw on the stage at this moment,
// drawn as the renderer draws them (infinity when nothing of it shows).
inline Gap pictureGap(const wb::Clip& clip, const Disc& disc) {
    Gap g;
    TriangleRecorder rec;
    for (const wb::Clip* h = clip.parent(); h; h = h->parent()) {
        if (!h->visible) return g;
        rec.alphaAbove *= h->alpha;
    }
    if (!(rec.alphaAbove > 0)) return g;
    wb::drawTree(clip, rec, clip.parent() ? clip.parent()->stageMatrix() : wb::Matrix{});
    double least = g.points;
    for (size_t i = 0; i + 2 < rec.tris.size() && least > 0; i += 3) {
        wb::Point q = nearestOnTriangle(disc.centre, rec.tris[i], rec.tris[i + 1], rec.tris[i + 2]);
        double d = std::hypot(q.x - disc.centre.x, q.y - disc.centre.y);
        if (d < least) least = d, g.nearest = q;
    }
    if (std::isfinite(least)) g.points = std::max(0.0, least - disc.radius);
    return g;
}

// The gap at a hit of `scorer` on target `which` of the play screen that holds it, with the
// target's disc (no disc and an infinite gap when the scorer is on no play screen).
struct ContactAt {
    Gap gap;
    Disc disc;
};
inline ContactAt contactAt(const wb::Clip& scorer, int which) {
    const wb::Play_67* play = nullptr;
    for (const wb::Clip* c = &scorer; c && !play; c = c->parent()) play = dynamic_cast<const wb::Play_67*>(c);
    auto disc = play ? targetDisc(*play, which) : std::nullopt;
    return disc ? ContactAt{pictureGap(scorer, *disc), *disc} : ContactAt{};
}

}  // namespace wbtest
