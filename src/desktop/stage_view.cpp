/*
 * Draws a stage letterboxed into an SDL renderer and turns the result into pictures. capture runs
 * draw, reads the pixels back and brings them to stage size; writePng encodes a surface into
 * memory before it touches the disk, and pixelAt reads a single pixel. The drawing goes through
 * canvas_, which shares the renderer and follows the clip that draw sets on it. Failures in
 * capture and writePng are thrown as exceptions.
 */
#include "stage_view.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/clip.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace wb::desktop {

namespace {
constexpr int kW = static_cast<int>(kStageWidth), kH = static_cast<int>(kStageHeight);
}

// The surface has to be the one the renderer draws into, as canvas_ fills triangles there directly
// while draw clears and fills through the renderer.
StageView::StageView(SDL_Renderer* renderer, SDL_Surface* surface, SdlCanvas::Log log)
    : renderer_(renderer), canvas_(renderer, surface, findFontFile(), std::move(log)) {}

void StageView::draw(const Clip& stage, int outputWidth, int outputHeight, const std::vector<OverlayDrawer>& overlays) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the letterbox
    SDL_RenderClear(renderer_);

    Letterbox box = Letterbox::fit(outputWidth, outputHeight);
    auto px = box.stagePixels();
    SDL_Rect clip{px.x, px.y, px.w, px.h};
    // This clip holds for both routes: SDL applies it to the text quads, and SdlCanvas::triangles
    // reads it back for its own filling.
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    SDL_RenderFillRect(renderer_, &clip);

    Matrix view = box.stageToScreen();
    // Set before the tree is drawn, so that texts at plain stage scale are rendered at exactly
    // their pixel size.
    canvas_.setBaseScale(box.scale);
    drawTree(stage, canvas_, view, Rect::of(px.x, px.y, px.w, px.h));  // nothing outside the clip shows

    // Overlays use the stage's coordinates but are not held to its rectangle, so they can draw
    // over the letterbox bars too.
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (auto& o : overlays)
        if (o) o(canvas_, view);
}

void StageView::draw(const Clip& stage, const std::vector<OverlayDrawer>& overlays) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    draw(stage, w, h, overlays);
}

SurfacePtr StageView::capture(const Clip& stage, const std::vector<OverlayDrawer>& overlays) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 24, SDL_PIXELFORMAT_RGB24));
    if (!out) throw sdlError("cannot create a picture surface");
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);

    auto readInto = [&](SDL_Surface* s, const SDL_Rect* r) {
        if (SDL_RenderReadPixels(renderer_, r, s->format->format, s->pixels, s->pitch) != 0)
            throw sdlError("cannot read the picture back");
    };

    if (ow == kW && oh == kH) {  // the output is the stage itself (headless)
        draw(stage, kW, kH, overlays);
        readInto(out.get(), nullptr);
        return out;
    }
    // Another size: drawn at the output's size, the stage rectangle scaled down.
    draw(stage, ow, oh, overlays);
    // The same fit as in draw, so this is exactly the rectangle the stage was drawn into, without
    // the bars.
    auto px = Letterbox::fit(ow, oh).stagePixels();
    SDL_Rect r{px.x, px.y, px.w, px.h};
    SurfacePtr full(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!full || !scaled) throw sdlError("cannot create a picture surface");
    readInto(full.get(), &r);
    // The pixels are to be copied as they are; SDL would otherwise blend a surface with alpha into
    // the empty target.
    SDL_SetSurfaceBlendMode(full.get(), SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(full.get(), nullptr, scaled.get(), nullptr) != 0) throw sdlError("cannot scale the picture");
    SDL_BlitSurface(scaled.get(), nullptr, out.get(), nullptr);
    return out;
}

namespace {

// An SDL stream that collects what is written into memory, so that writing the file itself can
// check every step.
struct MemoryOut {
    std::string bytes;
    // May lie past the end after a seek; the next write then fills the gap with zeros.
    size_t at = 0;
};

Sint64 memSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<MemoryOut*>(rw->hidden.unknown.data1)->bytes.size()); }

Sint64 memSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->at)
                                                                     : static_cast<Sint64>(m->bytes.size());
    Sint64 to = base + offset;
    // SDL_SetError returns -1, which is also how a seek reports failure.
    if (to < 0) return SDL_SetError("seek before the start");
    m->at = static_cast<size_t>(to);
    return to;
}

size_t memRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t memWrite(SDL_RWops* rw, const void* p, size_t size, size_t count) {
    auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    size_t n = size * count;
    // Only ever grows: with 10 bytes held, writing 2 at position 4 replaces them in place and the
    // size stays 10.
    if (m->at + n > m->bytes.size()) m->bytes.resize(m->at + n);
    std::memcpy(m->bytes.data() + m->at, p, n);
    m->at += n;
    return count;
}

// Frees only the stream. The MemoryOut belongs to writePng, which still reads its bytes after the
// close.
int memClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

std::string errnoText() { return std::strerror(errno); }

}  // namespace

// The picture is made in memory, then written and synced with each step checked: a full disk or
// a failing device is an error (and the cut-off file is removed), never a truncated picture.
void writePng(SDL_Surface* surface, const std::string& path) {
    // fail always throws, so the code after each check can rely on what was checked.
    auto fail = [&](const std::string& why) { throw std::runtime_error("cannot write the picture " + path + ": " + why); };
    if (!surface) fail("there is no picture");
    MemoryOut out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) fail(SDL_GetError());
    rw->size = memSize;
    rw->seek = memSeek;
    rw->read = memRead;
    rw->write = memWrite;
    rw->close = memClose;
    rw->hidden.unknown.data1 = &out;
    // The 1 makes SDL_image close the stream, so rw must not be used or freed after this call.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || out.bytes.empty()) fail(IMG_GetError());

    // Opening truncates an existing file, so it waits until the encoding has succeeded.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail(errnoText());
    std::string why;
    const char* p = out.bytes.data();
    size_t left = out.bytes.size();
    // write may take only part of the data: if 4096 of 10000 bytes go out, p moves on and 5904 are
    // left. An interrupted call is repeated, while a result of 0 counts as an error, as it could
    // otherwise loop forever.
    while (left > 0 && why.empty()) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = n < 0 ? errnoText() : "nothing could be written";
        else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    // EINVAL and ENOTSUP mean that the target cannot be synced, as with a pipe, and are not
    // failures of the write.
    if (why.empty() && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) why = errnoText();
    // The descriptor is closed in every case, but an earlier error keeps its place as the reason.
    if (::close(fd) != 0 && why.empty()) why = errnoText();
    if (!why.empty()) {
        struct stat now {};
        // Only a regular file is removed, so a path that names a device or pipe stays.
        bool regular = ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode);
        if (regular) ::unlink(path.c_str());  // no cut-off picture is left behind
        fail(why);
    }
}

Color pixelAt(SDL_Surface* surface, int x, int y) {
    // A missing surface or a point outside it gives transparent black instead of an error.
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color{0, 0, 0, 0};
    SDL_LockSurface(surface);
    int bpp = surface->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bpp;
    Uint32 v = 0;
    switch (bpp) {
        case 1: v = *p; break;
        case 2: v = *reinterpret_cast<const Uint16*>(p); break;
        case 3:
            // No integer type has three bytes, so the value is put together in the machine's byte
            // order: 11 22 33 in hex becomes 332211 on a little-endian one.
            v = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
            break;
        default: std::memcpy(&v, p, 4); break;
    }
    SDL_UnlockSurface(surface);
    Uint8 r, g, b, a;
    // For a format without alpha SDL reports 255, so the colour comes back with alpha 1.
    SDL_GetRGBA(v, surface->format, &r, &g, &b, &a);
    return Color{r, g, b, a / 255.0};
}

}  // namespace wb::desktop
