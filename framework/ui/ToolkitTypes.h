#pragma once
// Registers the framework's UI for scene files: the behaviour bases, button
// actions and floating menu, and the toolkit's buttons, layouts, groups, pages,
// sizer and containers, with their data assets.
namespace engine {
class TypeRegistry;
}

namespace dino {

void RegisterToolkitTypes(engine::TypeRegistry& registry);
// The gallery's small components that put the toolkit to work (part of the above).
void RegisterGalleryTypes(engine::TypeRegistry& registry);

}  // namespace dino
