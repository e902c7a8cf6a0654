/*
 * Turns picture bytes into upright RGBA pixels and pixels back into PNG bytes, all in memory.
 * Reading checks the format and size in the header before SDL_image sees the data, then converts
 * whatever it decoded to one layout and applies the stored orientation last. Writing lends the
 * pixels to a surface and gathers the encoder's output in a vector. Failures are thrown as
 * PictureError.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/platform/PictureFile.h"
#include "engine/platform/PictureHeader.h"

namespace engine {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

Pixels PictureFile::Decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) throw PictureError("the file is empty");
  const PictureHeader::Kind kind = PictureHeader::KindOf(bytes);
  if (kind == PictureHeader::Kind::Unknown)
    throw PictureError("the file is not a picture (PNG, JPEG or WebP)");
  const std::optional<glm::ivec2> size = PictureHeader::Size(bytes);
  if (!size || size->x < 1 || size->y < 1) throw PictureError("the picture is damaged");
  // Judged from the header, so an oversized picture is refused before the decoder allocates its
  // pixels. The product is taken in 64 bits because two large sides could overflow int.
  if (size->x > kMaxDecodeSide || size->y > kMaxDecodeSide ||
      int64_t{size->x} * size->y > kMaxDecodePixels)
    throw PictureError("the picture is too large to read (" + std::to_string(size->x) + " x " +
                       std::to_string(size->y) + " pixels)");
  const char* type = kind == PictureHeader::Kind::Png    ? "PNG"
                     : kind == PictureHeader::Kind::Jpeg ? "JPG"
                                                         : "WEBP";
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands the stream to SDL_image, which closes it; it reads straight from bytes, without a
  // copy.
  Surface decoded(rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr);
  if (!decoded) throw PictureError(std::string("the picture is damaged (") + IMG_GetError() + ")");
  // RGBA32 means the bytes R, G, B, A in memory on either endianness, which the plain row copy
  // below relies on.
  Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw PictureError(std::string("the picture cannot be read: ") + SDL_GetError());
  Pixels out(rgba->w, rgba->h);
  SDL_LockSurface(rgba.get());
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Copied row by row since pitch may include padding: a row 3 pixels wide gives 12 bytes, however
  // far apart the rows lie.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4,
                out.At(0, y));
  SDL_UnlockSurface(rgba.get());
  return PixelOps::Orient(out, PictureHeader::Orientation(bytes));
}

std::vector<uint8_t> PictureFile::EncodePng(const Pixels& pixels) {
  // The surface borrows the pixels, so they must outlive it; freeing it leaves them alone.
  Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()),
                                                     pixels.width, pixels.height, 32,
                                                     pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) throw PictureError(std::string("no surface to encode: ") + SDL_GetError());
  // A growing memory stream: SDL's own need a fixed size.
  std::vector<uint8_t> out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) throw PictureError("no stream to encode into");
  rw->hidden.unknown.data1 = &out;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(
        static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(
        static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
    const auto* b = static_cast<const uint8_t*>(p);
    v->insert(v->end(), b, b + size * n);
    // SDL counts objects, not bytes: size 1 and n 500 returns 500.
    return n;
  };
  // Frees only the stream; the vector belongs to EncodePng and is still returned.
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
    throw PictureError(std::string("PNG not written: ") + IMG_GetError());
  return out;
}

}  // namespace engine
