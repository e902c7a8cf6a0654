/*
 * Turns a drawing's layout text into boxes and sets out the round's objects by them. Read picks
 * the text, Parse checks it into a Drawing, and Apply converts the boxes through the board's
 * rectangle into positions and sizes for places, filled pictures, glows, markers and loose pieces.
 * Apply has to run first, because it stores the drawing, the look-alike groups and the game
 * reference that FitPieces, LookAlikes and both frame hooks work from. After that, OnFrame shows
 * the filled pictures from each piece's state, and OnAfterFrame makes the glows follow their
 * places.
 */
#include "game/DrawingLayout.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AssetLocator.h"
#include "engine/ui/HitArea.h"
#include "game/ComparePosition.h"
#include "game/ContentPacks.h"
#include "game/ControllFinal.h"
#include "game/DrawingSprites.h"
#include "game/MainGameState.h"
#include "game/PecaControll.h"
#include "game/PicturePacks.h"

namespace dino {

namespace {

using Json = nlohmann::json;
// 1u << 20 is 1,048,576 bytes; the limit is tested before parsing, so an oversized text never
// becomes a JSON tree.
constexpr size_t kMaxLayoutBytes = 1u << 20;
// Bounds an explicit layer to -1000..1000. Layers are only compared with each other, so gaps
// between them do no harm.
constexpr int kMaxLayer = 1000;

// `where` opens the error message, which lets a bad value be traced to its file, drawing and
// piece.
float Number(const Json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || !engine::JsonFile::IsFiniteFloat(*it))
    throw std::runtime_error(where + ": \"" + key + "\" missing or not a finite number");
  return it->get<float>();
}

// A whole number in lo..hi, judged before it is narrowed (2^32 + 9 is not 9).
bool WholeIn(const Json& n, int lo, int hi) {
  // Unsigned values are judged apart, since one above the signed 64-bit range would turn negative
  // in get<int64_t>. The test against hi comes first, so the cast for the test against lo only
  // sees a value that fits. With lo 1 and hi 10, 2^32 + 9 = 4294967305 already fails at hi.
  if (n.is_number_unsigned()) {
    const uint64_t v = n.get<uint64_t>();
    return hi >= 0 && v <= static_cast<uint64_t>(hi) && static_cast<int64_t>(v) >= lo;
  }
  // Parsed negative numbers are judged here. A value written as 3.0 is stored as a float and
  // refused, whole or not.
  return n.is_number_integer() && n.get<int64_t>() >= lo && n.get<int64_t>() <= hi;
}

// The range is checked before get<int>, so the narrowing cannot change the value.
int Whole(const Json& obj, const char* key, const std::string& where, int lo, int hi) {
  auto it = obj.find(key);
  if (it == obj.end() || !WholeIn(*it, lo, hi))
    throw std::runtime_error(where + ": \"" + key + "\" missing or not a whole number " +
                             std::to_string(lo) + ".." + std::to_string(hi));
  return it->get<int>();
}

// World units per local unit of `t`'s space, along x and y.
glm::vec2 WorldScale(const engine::Transform* t) {
  // No parent transform counts as scale 1, which lets callers multiply or divide by the result
  // without a case of their own.
  if (!t) return {1.f, 1.f};
  glm::vec3 s = t->LossyScale();
  return {s.x, s.y};
}

}  // namespace

// Takes the first entry whose index matches, checks it and returns it. Entries with another index
// are skipped unread, so a damaged drawing does not keep a different one in the same file from
// loading.
DrawingLayout::Drawing DrawingLayout::Parse(const std::string& text, const std::string& file,
                                            int desenhoIndex) {
  if (text.size() > kMaxLayoutBytes) throw std::runtime_error(file + ": too large");
  // With false as the last argument a syntax error gives a discarded value instead of the
  // library's exception, so the message below can name the file.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) throw std::runtime_error(file + ": not valid JSON");
  if (!root.is_object() || !root.contains("drawings") || !root["drawings"].is_array())
    throw std::runtime_error(file + ": no \"drawings\" list");
  for (const Json& d : root["drawings"]) {
    // The wanted index is both ends of the range, which makes this an exact match on a whole
    // number: neither "3" nor 3.0 finds drawing 3.
    if (!d.is_object() || !d.contains("index") || !WholeIn(d["index"], desenhoIndex, desenhoIndex))
      continue;
    std::string where = file + ": drawing " + std::to_string(desenhoIndex);
    Drawing out;
    out.index = desenhoIndex;
    out.canvas = {Number(d, "width", where), Number(d, "height", where)};
    // Apply and FitPieces divide by the canvas, so a zero side must not get past here.
    if (out.canvas.x <= 0.f || out.canvas.y <= 0.f)
      throw std::runtime_error(where + ": canvas size must be positive");
    // Both names are optional: one that is missing or not a string stays empty, and Apply then
    // builds a name from the index.
    if (d.contains("outline") && d["outline"].is_string()) out.outline = d["outline"];
    if (d.contains("thumbnail") && d["thumbnail"].is_string()) out.thumbnail = d["thumbnail"];
    if (d.contains("glowMargin")) {
      out.glowMargin = Number(d, "glowMargin", where);
      if (out.glowMargin < 0.f) throw std::runtime_error(where + ": \"glowMargin\" is negative");
    }
    if (!d.contains("pieces") || !d["pieces"].is_array())
      throw std::runtime_error(where + ": no \"pieces\" list");
    // Every slot starts with number 0, meaning not yet listed, so the file may list pieces in any
    // order; piece 4 goes to slot 3.
    out.boxes.resize(static_cast<size_t>(MainGameState::kPieces));
    for (const Json& p : d["pieces"]) {
      if (!p.is_object()) throw std::runtime_error(where + ": a piece is not an object");
      int number = Whole(p, "number", where + " piece", 1, MainGameState::kPieces);
      std::string pw = where + " piece " + std::to_string(number);
      Box& b = out.boxes[static_cast<size_t>(number - 1)];
      // A number other than 0 shows that an earlier entry has taken this slot.
      if (b.number != 0) throw std::runtime_error(pw + ": listed twice");
      b.number = number;
      b.min = {Number(p, "x", pw), Number(p, "y", pw)};
      b.size = {Number(p, "width", pw), Number(p, "height", pw)};
      if (b.size.x <= 0.f || b.size.y <= 0.f)
        throw std::runtime_error(pw + ": size must be positive");
      // Without a layer, piece 1 gets 0 and piece 5 gets 4, so later numbers are drawn over
      // earlier ones.
      b.layer = p.contains("layer") ? Whole(p, "layer", pw, -kMaxLayer, kMaxLayer) : number - 1;
      if (p.contains("glow") && p["glow"].is_string()) b.glow = p["glow"];
    }
    if (d.contains("alike")) {
      if (!d["alike"].is_array()) throw std::runtime_error(where + ": \"alike\" is not a list");
      for (const Json& g : d["alike"]) {
        std::vector<int> group;
        if (!g.is_array()) throw std::runtime_error(where + ": a look-alike group is not a list");
        for (const Json& n : g) {
          // Groups keep the file's 1-based numbers here; Apply turns them into indexes.
          if (!WholeIn(n, 1, MainGameState::kPieces))
            throw std::runtime_error(where + ": look-alike groups hold piece numbers 1..10");
          group.push_back(n.get<int>());
        }
        out.alike.push_back(std::move(group));
      }
    }
    // A slot still at 0 was not listed. Past this loop there is one checked box for each piece,
    // and Apply relies on that when it indexes boxes without a test.
    for (size_t i = 0; i < out.boxes.size(); ++i)
      if (out.boxes[i].number == 0)
        throw std::runtime_error(where + ": piece " + std::to_string(i + 1) + " missing");
    return out;
  }
  throw std::runtime_error(file + ": no drawing with index " + std::to_string(desenhoIndex));
}

// Tries content packs, then picture packs, then the shared layout file. A text that is found but
// bad throws out of Parse; it does not fall through to the next source.
DrawingLayout::Drawing DrawingLayout::Read(int desenhoIndex) const {
  // A downloaded drawing brings its own layout.
  if (std::optional<std::string> text = ContentPacks::LayoutText(desenhoIndex))
    return Parse(*text, "layout.json of drawing " + std::to_string(desenhoIndex), desenhoIndex);
  if (std::optional<std::string> text = PicturePacks::LayoutText(desenhoIndex))
    return Parse(*text, "layout of picture drawing " + std::to_string(desenhoIndex), desenhoIndex);
  auto path = engine::AssetLocator::Find(layoutFile, {".json"});
  if (!path) throw std::runtime_error("no layout file " + layoutFile + ".json in the assets");
  std::ifstream in(*path, std::ios::binary);
  if (!in) throw std::runtime_error(path->string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path->filename().string(), desenhoIndex);
}

// Each step scales both sides by one factor. With minSide 160 and maxSide 400, a 40 x 200 box
// grows by 160 / 40 = 4 to 160 x 800, then shrinks by 400 / 800 = 0.5 to 80 x 400, so the shorter
// side can end below minSide. A box already above the minimum is changed only by the cap.
glm::vec2 DrawingLayout::FingerSize(glm::vec2 box, float minSide, float maxSide) {
  glm::vec2 s = box;
  float shorter = std::min(s.x, s.y);
  // A zero side is left as it is, since dividing by it gives no usable factor.
  if (shorter > 0.f && shorter < minSide) s *= minSide / shorter;
  // The cap wins: a long thin piece must still fit its box beside the board;
  // its touch area is widened instead (TouchSize).
  float longer = std::max(s.x, s.y);
  if (maxSide > 0.f && longer > maxSide) s *= maxSide / longer;
  return s;
}

// Each axis is raised on its own, so proportions may change: 80 x 400 with minSide 160 becomes 160
// x 400. The picture keeps the drawn size.
glm::vec2 DrawingLayout::TouchSize(glm::vec2 drawn, float minSide) {
  return glm::max(drawn, glm::vec2(minSide));
}

void DrawingLayout::Apply(MainGameState& game, int desenhoIndex) {
  // Has to stay the first step: a missing or bad layout throws here, before any object has been
  // touched.
  Drawing drawing = Read(desenhoIndex);

  engine::RectTransform* boardRect = board.Get();
  // Without a board the canvas is its own area, so one drawing unit is one local unit and
  // positions are used untransformed.
  engine::Rect area =
      boardRect ? boardRect->Rect() : engine::Rect{0.f, 0.f, drawing.canvas.x, drawing.canvas.y};
  // A 500 x 400 board for a 1000 x 800 canvas gives 0.5 on both axes. If the board's proportions
  // differ from the canvas's, the axes differ and the boxes stretch with the board.
  glm::vec2 unit = area.Size() / drawing.canvas;  // board-local units per drawing unit
  glm::vec2 boardWorld = WorldScale(boardRect);
  ControllFinal* drawer = game.controllFinal.Get();

  for (int i = 0; i < MainGameState::kPieces; ++i) {
    auto k = static_cast<size_t>(i);
    const Box& box = drawing.boxes[k];
    // Boxes are measured from the rectangle's minimum corner. With unit 0.5 and that corner at
    // (-250, -200), a box at (100, 200) sized 200 x 100 has its centre at (200, 250) in the
    // drawing, and so at (-150, -75) on the board.
    glm::vec2 centreLocal = glm::vec2(area.x, area.y) + (box.min + box.size * 0.5f) * unit;
    glm::vec3 centre = boardRect ? boardRect->TransformPoint(glm::vec3(centreLocal, 0.f))
                                 : glm::vec3(centreLocal, 0.f);
    // Sizes pass through world units because each target may sit under a parent of another scale;
    // dividing by that parent's scale later gives the size delta that covers the same stretch of
    // board.
    glm::vec2 worldSize = box.size * unit * boardWorld;

    if (engine::SceneObject* place =
            k < game.pecasFinais.size() ? game.pecasFinais[k].Get() : nullptr) {
      if (auto* cmp = place->GetComponent<ComparePosition>())
        cmp->LoadDesenho(desenhoIndex, i);
      else
        DrawingSprites::SetPieceSprite(*place, desenhoIndex, i);
      if (auto* rt = place->GetComponent<engine::RectTransform>()) {
        // With both anchors on one point the size delta is the full size, not an addition to the
        // parent's. The centred pivot is what lets SetPosition take the box's centre.
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(worldSize / WorldScale(rt->Parent()));
      }
      place->GetTransform().SetPosition(centre);
    }
    if (engine::Image* img = k < filled.size() ? filled[k].Get() : nullptr) {
      DrawingSprites::SetPieceSprite(img->Owner(), desenhoIndex, i);
      if (auto* rt = img->Owner().GetComponent<engine::RectTransform>()) {
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(worldSize / WorldScale(rt->Parent()));
      }
      img->GetTransform().SetPosition(centre);
      // Starts hidden; OnFrame shows it once its piece reports estaNoLugar.
      img->Owner().SetActive(false);
    }
    if (engine::Image* img = k < glows.size() ? glows[k].Get() : nullptr) {
      if (!box.glow.empty()) DrawingSprites::SetSprite(img->Owner(), box.glow);
      if (auto* rt = img->Owner().GetComponent<engine::RectTransform>()) {
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        // The margin counts on both sides, hence twice: a 100 x 80 box with glowMargin 10 becomes
        // 120 x 100 drawing units, still around the box's centre.
        rt->SetSizeDelta((box.size + 2.f * drawing.glowMargin) * unit * boardWorld /
                         WorldScale(rt->Parent()));
      }
      img->GetTransform().SetPosition(centre);
      img->Owner().SetActive(false);
    }
    if ((markersOnPlaces || markersAbovePlaces) && drawer && k < drawer->numerosFinais.size())
      if (engine::SceneObject* marker = drawer->numerosFinais[k].Get()) {
        // Half the box's height above its centre is the top edge. The shift is made in board units
        // before TransformPoint, so the board's scale applies to it as well.
        glm::vec2 top = centreLocal + glm::vec2(0.f, box.size.y * unit.y * 0.5f);
        marker->GetTransform().SetPosition(!markersAbovePlaces ? centre
                                           : boardRect
                                               ? boardRect->TransformPoint(glm::vec3(top, 0.f))
                                               : glm::vec3(top, 0.f));
      }

    if (engine::SceneObject* piece = k < game.pecas.size() ? game.pecas[k].Get() : nullptr) {
      if (auto* peca = piece->GetComponent<PecaControll>())
        peca->LoadDesenho(desenhoIndex, i);
      else
        DrawingSprites::SetPieceSprite(*piece, desenhoIndex, i);
    }
  }
  // Stored before the call below, because FitPieces reads the member and not the local copy.
  drawing_ = drawing;
  FitPieces(game);

  // Back to front as the drawing is layered; ties keep the number order.
  std::vector<size_t> order;
  for (size_t k = 0; k < filled.size() && k < drawing.boxes.size(); ++k)
    if (filled[k]) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return drawing.boxes[a].layer < drawing.boxes[b].layer;
  });
  // The sorted pictures go back in from the lowest sibling index among them. Pictures A, B, C at
  // 4, 5, 6 with layers 2, 0, 1 end as B, C, A. The indexes are compared with each other, so the
  // pictures need one common parent.
  int firstSlot = -1;
  for (size_t k : order) {
    int at = filled[k]->Owner().SiblingIndex();
    if (firstSlot < 0 || at < firstSlot) firstSlot = at;
  }
  // Placing from the back forwards means a later move does not push aside a picture that is
  // already set.
  for (size_t n = 0; n < order.size(); ++n)
    filled[order[n]]->Owner().SetSiblingIndex(firstSlot + static_cast<int>(n));

  if (engine::Image* img = finished.Get())
    DrawingSprites::SetSprite(img->Owner(), drawing.thumbnail.empty()
                                                ? "THUMB_" + std::to_string(desenhoIndex)
                                                : drawing.thumbnail);
  // Emptied first, so no groups of the previous drawing remain. Numbers become indexes: group 2, 5
  // is stored as 1, 4.
  alike_.clear();
  for (const auto& group : drawing.alike) {
    std::vector<int> g;
    for (int n : group) g.push_back(n - 1);
    alike_.push_back(std::move(g));
  }
  // The frame hooks return early while this reference is empty; from here on they act on this
  // game.
  game_ = engine::Ref<MainGameState>(&game);
  engine::Image* outlineImage = outline.Get();
  if (!outlineImage && boardRect) outlineImage = boardRect->Owner().GetComponent<engine::Image>();
  if (outlineImage)
    DrawingSprites::SetSprite(outlineImage->Owner(), drawing.outline.empty()
                                                         ? DrawingSprites::OutlineName(desenhoIndex)
                                                         : drawing.outline);
}

// Repeats Apply's conversion with the board's present rectangle and scale. It starts from the
// stored box and not from the piece's current size, so repeated calls do not add up.
void DrawingLayout::FitPieces(MainGameState& game) const {
  if (drawing_.boxes.empty()) return;
  engine::RectTransform* boardRect = board.Get();
  engine::Rect area =
      boardRect ? boardRect->Rect() : engine::Rect{0.f, 0.f, drawing_.canvas.x, drawing_.canvas.y};
  glm::vec2 unit = area.Size() / drawing_.canvas;
  glm::vec2 boardWorld = WorldScale(boardRect);
  for (size_t k = 0; k < drawing_.boxes.size() && k < game.pecas.size(); ++k) {
    engine::SceneObject* piece = game.pecas[k].Get();
    auto* rt = piece ? piece->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) continue;
    // The size must be in the units of the piece's parent before FingerSize, since both limits are
    // given in those.
    glm::vec2 natural = drawing_.boxes[k].size * unit * boardWorld / WorldScale(rt->Parent());
    glm::vec2 size = FingerSize(natural, pieceMinSize, pieceMaxSize);
    rt->SetSizeDelta(size);
    if (auto* hit = piece->GetComponent<engine::HitArea>()) {
      glm::vec2 touch = TouchSize(size, pieceMinSize);
      // The rectangle is centred on the piece's origin: a 160 x 400 touch area runs from -80 to 80
      // and from -200 to 200.
      hit->SetRect({-touch.x * 0.5f, -touch.y * 0.5f, touch.x, touch.y});
    }
  }
}

// Joins all groups that hold `i`, without repeats: groups {1, 4} and {1, 4, 6} give 4, 6 for piece
// 1. Groups are not chained: with {1, 4} and {4, 6}, piece 1 gives only 4.
std::vector<int> DrawingLayout::LookAlikes(int i) const {
  std::vector<int> out;
  for (const auto& group : alike_)
    if (std::find(group.begin(), group.end(), i) != group.end())
      for (int k : group)
        if (k != i && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
  return out;
}

void DrawingLayout::OnFrame() {
  MainGameState* game = game_.Get();
  if (!game) return;
  for (size_t k = 0; k < filled.size() && k < game->pecas.size(); ++k) {
    engine::Image* img = filled[k].Get();
    engine::SceneObject* piece = game->pecas[k].Get();
    if (!img || !piece) continue;
    auto* peca = piece->GetComponent<PecaControll>();
    // Derived afresh each frame, so the picture also goes away if the flag is cleared. A piece
    // without PecaControll keeps its picture hidden.
    img->Owner().SetActive(peca && peca->estaNoLugar);
    // While its place snaps (half size, growing back) the picture snaps with
    // it, in its own layer.
    engine::SceneObject* place =
        k < game->pecasFinais.size() ? game->pecasFinais[k].Get() : nullptr;
    // An inactive place may have been left at any scale, so the picture then uses full size.
    glm::vec3 scale =
        place && place->ActiveSelf() ? place->GetTransform().LocalScale() : glm::vec3(1.f);
    if (img->GetTransform().LocalScale() != scale) img->GetTransform().SetLocalScale(scale);
  }
}

void DrawingLayout::OnAfterFrame() {
  // After every frame hook: the drawer has marked its place, a hint may pulse it.
  MainGameState* game = game_.Get();
  if (!game) return;
  for (size_t k = 0; k < glows.size(); ++k) {
    engine::Image* img = glows[k].Get();
    engine::SceneObject* place =
        k < game->pecasFinais.size() ? game->pecasFinais[k].Get() : nullptr;
    if (!img) continue;
    const ControllFinal* drawer = game->controllFinal.Get();
    // In free order every open place shows only its outline, but a hinted one.
    const bool glowing =
        !drawer || !drawer->freeOrder || drawer->hintedPlace == static_cast<int>(k) + 1;
    // hintedPlace counts from 1: in free order a value of 3 lets only k = 2 glow. Without a
    // drawer, or outside free order, the place's own active state decides.
    const bool shown = place && place->ActiveSelf() && glowing;
    if (img->Owner().ActiveSelf() != shown) img->Owner().SetActive(shown);
    // Past this line `place` cannot be null, since `shown` requires it.
    if (!shown) continue;
    const glm::vec3 scale = place->GetTransform().LocalScale();
    if (img->GetTransform().LocalScale() != scale) img->GetTransform().SetLocalScale(scale);
  }
}

}  // namespace dino
